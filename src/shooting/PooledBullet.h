#pragma once
// What the rider's and the enemies' pooled bullets share: straight flight along the bullet's own
// forward axis while its visible part is shown, and the impact (visible part hidden, impact effect
// shown for a while). The two sides differ only in what they hit.
#include "platform/Game.h"

namespace tf {

class PooledBullet : public Component {
public:
    int speed = 0;                // distance per frame at 60 frames per second
    Ref<SceneObject> bullet;      // the visible bullet; the bullet flies only while it is shown
    Ref<SceneObject> explosion;   // the impact effect; travels with the bullet
    float enableAterTime = 0.0f;  // seconds the impact effect stays shown

    void on_frame() override;
    void EnableBullet();
    // The gun calls this at every shot: the collider switched off at the last impact works again.
    void rearm();

    // The figures are per frame at 60 frames per second; the move follows the frame's game time,
    // so the speed and range do not depend on the display's rate, and a paused game (time scale 0)
    // leaves bullets where they are.
    static float frame_factor();

protected:
    PooledBullet() = default;
    void impact();

private:
    void set_colliders(bool on);
};

}  // namespace tf
