#pragma once
// The in-air pitch control of the riding bike: while the bike is off the ground a held pitch
// button turns it about its own lateral axis, and a rising bike is pulled down harder so that
// jumps come down sooner.
#include "platform/Game.h"

namespace tf {

class MotorbikeController;
class RigidBody;

class CarRotate : public Component {
public:
    TF_STATIC(CarRotate, Ref<CarRotate>, instance);

    float speed = 0.1f;
    float rotateangle = 0.0f;
    Ref<MotorbikeController> rcar;
    Ref<RigidBody> rgbody;

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;
    void Rotate(float rot);
};

}  // namespace tf
