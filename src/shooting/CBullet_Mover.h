#pragma once
// A free bullet (the victory salvo): flies forward and is gone 1 s after its first frame.
#include "platform/Game.h"

namespace tf {

class CBullet_Mover : public Component {
public:
    int speed = 0;  // distance per frame at 60 frames per second

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace tf
