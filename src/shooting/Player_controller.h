#pragma once
// The rider of the current level scene.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Player_controller : public Component {
public:
    TF_STATIC(Player_controller, Ref<Player_controller>, Instance);
    void on_create() override { if (!Instance) Instance = this; }
};

}  // namespace tf
