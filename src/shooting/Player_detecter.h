#pragma once
// An enemy vehicle's detector of the rider: while the rider is inside its volume, `fire` is set
// and the vehicle's two muzzles aim at the rider.
#include "platform/Game.h"

namespace tf {

class Player_detecter : public Component {
public:
    bool fire = false;
    Ref<SceneObject> leftBulletPosition;
    Ref<SceneObject> rightBulletPosition;

    void on_first_frame() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
};

}  // namespace tf
