/*
 * Shifts and turns the object each frame by its rates times the frame's duration, so speed does
 * not depend on frame rate; zero rates are skipped.
 */
#include "platform/motion/MoveRotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

void MoveRotate::on_frame() {
    float dt = engine().time.dt;
    if (moveSpeed != glm::vec3(0.0f)) object().translate(moveSpeed * dt, worldSpace);
    if (rotateSpeed != glm::vec3(0.0f)) object().rotate(rotateSpeed * dt, worldSpace);
}

TF_COMPONENT(MoveRotate) {
    t.field("move_speed", &MoveRotate::moveSpeed);
    t.field("rotate_speed", &MoveRotate::rotateSpeed);
    t.field("world_space", &MoveRotate::worldSpace);
}

}  // namespace tf
