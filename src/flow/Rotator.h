#pragma once
// Spins its object about one of its own axes, except in the stunt mode, where menu decorations
// stand still.
#include "platform/Game.h"

namespace tf {

class Rotator : public Component {
public:
    enum Angles { x = 0, y = 1, z = 2 };

    Angles angle = x;
    float speed = 0.0f;
    float rotateAngle = 0.0f;  // degrees per second at speed 1

    void on_frame() override;
};

}  // namespace tf
