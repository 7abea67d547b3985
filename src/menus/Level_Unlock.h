#pragma once
// The shooting-level unlock panel: opens the buttons of the levels counted in "levelUnlock",
// highlights the level last played, offers a rewarded video that opens the next level, and opens
// every level at once for the all-levels offer. `once` has no effect.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Game.h"

namespace tf {

class Button;
class Image;
class Material;

class Level_Unlock : public Component {
public:
    TF_STATIC(Level_Unlock, bool, once, true);
    TF_STATIC(Level_Unlock, Ref<Level_Unlock>, Instance);

    std::vector<Ref<Button>> levelUnlock;        // by level, counted from 0
    std::vector<Ref<SceneObject>> VideoButtons;  // by level: its rewarded-video offer
    Ref<SceneObject> VideoNotAvailablePanel;
    glm::vec4 color{1.0f};
    std::shared_ptr<Material> LastUnlockedLevelShiner;

    void on_create() override;
    void on_first_frame() override;

    void UnlockNextLevel();
    void Reward();
    void Unlock_Levels();
    void HidelevelPanel();

    // The level button `k`, or none past either end of the list.
    Ref<Button> button_at(int k) const;
    // The image of a level button, or none.
    static Image* image_of(const Ref<Button>& b);

private:
    // Makes a level's button usable and gives its second child the open colour; returns that child.
    static SceneObject* open(Button& b, const glm::vec4& colour);
    bool video_available() const;
    void show_video_offer();
    Sequence availability_watcher();
};

}  // namespace tf
