#pragma once
// Removes its object `deathtime` seconds after its first frame.
#include "platform/Game.h"

namespace tf {

class SelfDestroy : public Component {
public:
    float deathtime = 0.0f;

    void on_first_frame() override;
};

}  // namespace tf
