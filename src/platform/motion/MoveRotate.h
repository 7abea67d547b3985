#pragma once
// Moves and turns its object every frame at set rates while switched on (spinners, drifting
// pick-ups). Rates are per second of game time.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class MoveRotate : public Component {
public:
    glm::vec3 moveSpeed{0.0f};    // units per second
    glm::vec3 rotateSpeed{0.0f};  // degrees per second about X, Y, Z
    bool worldSpace = false;      // rates in world axes instead of the object's own

    void on_frame() override;
};

}  // namespace tf
