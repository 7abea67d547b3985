#pragma once
// The rewarded level unlock of the level lists: an offer panel naming the level, a rewarded video,
// and on the reward the play mode's frontier moved one level on and the list reloaded. The V key
// grants it at once, without a video.
#include "platform/Game.h"

namespace tf {

class RichText;

class RewardedLevel_ : public Component {
public:
    TF_STATIC(RewardedLevel_, Ref<RewardedLevel_>, instance);

    Ref<SceneObject> video_not_available, levelRvPanel;
    Ref<RichText> levelRvPanelText;

    void on_create() override { instance = this; }
    void on_first_frame() override;
    void on_frame() override;

    void LockLevelRVPanel(bool shouldOpen);
    void showRewardedVideo();
    void showVideo();
    void GiveReward();
    void onRewardedVideoComplete();
    void onRewardedVideoFailToShow();
    void btnEvent();

    // The level, counted from 1, that the offer text names.
    static int offered_level();
};

}  // namespace tf
