#pragma once
// Takes a way to buy ad removal off screen once ads are removed: a button that sells what the
// player already owns only confuses. Checked on activation and every frame, so the purchase made
// from the button's own pop-up takes it away at once.
#include "platform/Game.h"

namespace tf {

class AdFreeHide : public Component {
public:
    Ref<SceneObject> target;

    void on_activate() override { apply(); }
    void on_frame() override { apply(); }

private:
    void apply();
};

}  // namespace tf
