#pragma once
// The rider's target detector: a trigger volume in front of the bike. An enemy vehicle, barrel or
// crate inside sets `fire`, which the bike's guns follow, and turns the two muzzles towards it.
#include "platform/Game.h"

namespace tf {

class Enemy_detecter : public Component {
public:
    bool fire = false;
    Ref<SceneObject> leftBulletPosition;
    Ref<SceneObject> rightBulletPosition;

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

    static bool is_target(const SceneObject& o);
};

}  // namespace tf
