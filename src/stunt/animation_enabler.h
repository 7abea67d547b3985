#pragma once
// Shows an animated track object when the rider passes.
#include "platform/Game.h"

namespace tf {

class animation_enabler : public Component {
public:
    Ref<SceneObject> animationTrack;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
