/*
 * Activates the whole `Confetie` list when the entering collider's root is tagged "Player";
 * nothing here hides it again.
 */
#include "stunt/ConfietieTrigger.h"

#include "flow/ObjectLists.h"
#include "platform/Game.h"

namespace tf {

void ConfietieTrigger::on_trigger_enter(Collider& other) {
    if (other.object().root()->tag == "Player") set_all_active(Confetie, true);
}

TF_COMPONENT(ConfietieTrigger) {
    TF_FIELD(Confetie);
}

}  // namespace tf
