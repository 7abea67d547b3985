#pragma once
// Shows a set of confetti effects when the rider passes.
#include <vector>

#include "platform/Game.h"

namespace tf {

class ConfietieTrigger : public Component {
public:
    std::vector<Ref<SceneObject>> Confetie;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
