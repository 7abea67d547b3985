#pragma once
// The career level list: levels 0 to "level" are open; a rewarded video opens one more, the offer
// panel's grant opens all twenty; a selection marker shows the chosen level.
#include <vector>

#include "platform/Game.h"

namespace tf {

class CareerModeLevelSelection : public Component {
public:
    std::vector<Ref<SceneObject>> LevelLocks, SelectionImages, WatchVideo;
    Ref<SceneObject> lockedLevelPanel, InAppPanel;
    bool isDebugMode = false;
    int LevelNumber = 0;

    void on_first_frame() override;

    void SelectedLevel(int val);
    void UpdateSelectionImages(int val);
    void UpdateLockImages();
    void LockedLevel();
    void ActivateInAppPanel();
    void LevelPurchasedSucessFully();
    void GoToCareerMode();
    void ShowRewardedVideo();

    static constexpr int last_level = 19;
    static constexpr float video_offer_interval = 8.0f;

private:
    void Reward();
    Sequence offer_videos(float interval);
};

}  // namespace tf
