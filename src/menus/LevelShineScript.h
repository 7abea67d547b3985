#pragma once
// The level list's offer panel with its delayed close button, the shine pass of the app's first
// visit of a list, and the shine highlight of the level clicked. `once`: the shine pass runs once
// per app run.
#include <vector>

#include "platform/Game.h"

namespace tf {

class Image;

class LevelShineScript : public Component {
public:
    TF_STATIC(LevelShineScript, bool, once, true);

    Ref<SceneObject> unlockAllLevels, crossBtn;
    std::vector<Ref<SceneObject>> shineImages;  // by level number
    Ref<Image> shineImgInstance;

    void on_first_frame() override;
    void EnableUnlockAllLevels();
    void OnClickShine(int index);

    static constexpr float cross_delay = 3.5f;
    static constexpr float dimmed_alpha = 0.3f;

private:
    void set_shine(SceneObject& shine, bool rotating, float alpha);
    Sequence show_cross_later();
};

}  // namespace tf
