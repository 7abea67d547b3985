#include "flow/EnableDisableOnEnableDisable.h"

#include "flow/ObjectLists.h"
#include "platform/Game.h"

namespace tf {

void EnableDisableOnEnableDisable::on_activate() {
    if (EnableWithDelay) start_sequence(activation_step_later());
    else activation_step();
}

// A pending delayed step ends with the deactivation (sequences do), so it never runs for an
// activation that was cut short; the deactivation lists still apply.
void EnableDisableOnEnableDisable::on_deactivate() {
    set_all_active(objectsToDisableOnDisable, false);
    set_all_active(objectsToDisableOnEnable, true);
}

void EnableDisableOnEnableDisable::activation_step() {
    set_all_active(objectsToEnable, true);
    set_all_active(objectsToDisable, false);
}

Sequence EnableDisableOnEnableDisable::activation_step_later() {
    co_await wait(delay);
    activation_step();
}

void EnableDisableOnEnableDisable::SetActiveTrue(SceneObject* o) {
    if (o) o->set_active(true);
}
void EnableDisableOnEnableDisable::SetActiveFalse(SceneObject* o) {
    if (o) o->set_active(false);
}
void EnableDisableOnEnableDisable::SetActiveSelfFalse() { object().set_active(false); }

TF_COMPONENT(EnableDisableOnEnableDisable) {
    TF_FIELD(objectsToEnable);
    TF_FIELD(objectsToDisable);
    TF_FIELD(delay);
    TF_FIELD(EnableWithDelay);
    TF_FIELD(objectsToDisableOnDisable);
    TF_FIELD(objectsToDisableOnEnable);
    TF_OP(SetActiveTrue);
    TF_OP(SetActiveFalse);
    TF_OP(SetActiveSelfFalse);
}

}  // namespace tf
