#pragma once
// Moves an obstacle to a set place when the rider passes through this volume.
#include "platform/Game.h"

namespace tf {

class Ramp_Hardals : public Component {
public:
    Ref<SceneObject> obstacle;
    Ref<SceneObject> newPosition;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
