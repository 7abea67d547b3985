#pragma once
// Switches lists of objects when its own object is switched on (at once or after a delay) and
// when it is switched off.
#include <vector>

#include "platform/Game.h"

namespace tf {

class EnableDisableOnEnableDisable : public Component {
public:
    std::vector<Ref<SceneObject>> objectsToEnable;
    std::vector<Ref<SceneObject>> objectsToDisable;
    float delay = 1.0f;
    bool EnableWithDelay = false;
    std::vector<Ref<SceneObject>> objectsToDisableOnDisable;
    std::vector<Ref<SceneObject>> objectsToDisableOnEnable;  // switched on when this object goes off

    void on_activate() override;
    void on_deactivate() override;

    void SetActiveTrue(SceneObject* o);
    void SetActiveFalse(SceneObject* o);
    void SetActiveSelfFalse();

private:
    void activation_step();
    Sequence activation_step_later();
};

}  // namespace tf
