#pragma once
// Moves an obstacle to a set place when the rider passes through this volume.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tf {

class Ramp_Hardals : public Component {
public:
    Ref<SceneObject> obstacle;
    Ref<SceneObject> newPosition;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
