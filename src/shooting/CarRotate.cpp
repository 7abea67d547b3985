/*
 * Turns and weighs down the bike while it is off the ground, using the angle last stored by
 * Rotate.
 */
#include "shooting/CarRotate.h"

#include "platform/Game.h"

namespace tf {

void CarRotate::on_create() {
    if (!instance) instance = this;
}

void CarRotate::on_first_frame() {
    rcar = object().get_component<MotorbikeController>();
    rgbody = object().get_component<RigidBody>();
}

// The value stays in force until the next call, so a caller must pass 0 to stop the turning.
void CarRotate::Rotate(float rot) { rotateangle = rot; }

void CarRotate::on_frame() {
    MotorbikeController* bike = rcar.get();
    RigidBody* body = rgbody.get();
    if (!bike || !body || bike->grounded) return;
    const float dt = game_time().dt;
    if (rotateangle != 0.0f) body->add_torque(object().right() * (rotateangle * speed * dt), ForceMode::force);
    // Pulls down only while the bike rises; at dt = 1/60 the force is 15000.
    if (body->velocity().y > 0.0f) body->add_force(glm::vec3(0.0f, -900000.0f, 0.0f) * dt, ForceMode::force);
}

TF_COMPONENT(CarRotate) {
    t.field("speed", &CarRotate::speed)
        .field("rotateangle", &CarRotate::rotateangle)
        .field("rcar", &CarRotate::rcar)
        .field("rgbody", &CarRotate::rgbody)
        .op("Rotate", &CarRotate::Rotate);
}

}  // namespace tf
