#pragma once
// Each time its object is switched on, glides it to a target's pose over `time` seconds,
// following the target if it moves.
#include "platform/Game.h"

namespace tf {

class LerpToPosition : public Component {
public:
    Ref<SceneObject> positionToMoveTo;
    float time = 5.0f;

    void on_activate() override;
    void ResetScene();

private:
    Sequence glide();
};

}  // namespace tf
