#pragma once
// The lock display of one level button: stars, a still or highlighted shine, the lock and the
// rewarded-video badge, drawn once from the mode's frontier. The frontier button also makes its
// level the default choice of the stunt scene.
#include <string>

#include "platform/Game.h"

namespace tf {

class Image;

class LevelLockUnlock : public Component {
public:
    int levelNumber = 0;  // from the object's name ("1", "2", ...) minus 1
    Ref<SceneObject> shineImg, starsImg, lockImg, rewardVideo;  // children 0, 2, 3 and 4
    Ref<Image> shineImgInstance;

    void on_first_frame() override;
    void OnPointerEnterEvent(bool show);
    void SetNow();

    static constexpr float set_now_delay = 1.5f;
    static constexpr float stunt_still_alpha = 0.01f, classic_still_alpha = 0.1f;

    // The level number a button's name gives ("3" gives 2), or -1 when the name is not a level
    // number counted from 1.
    static int level_number_of(const std::string& name);

private:
    void highlight();
    void set_shine(bool rotating, float alpha);
    bool valid_ = false;
};

// The first-run defaults of the level lists' progress keys, each saved as it is written.
void level_list_defaults();

}  // namespace tf
