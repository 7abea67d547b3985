#include "stunt/ConfietieTrigger.h"

#include "flow/ObjectLists.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace tf {

void ConfietieTrigger::on_trigger_enter(Collider& other) {
    if (other.object().root()->tag == "Player") set_all_active(Confetie, true);
}

TF_COMPONENT(ConfietieTrigger) { t.field("Confetie", &ConfietieTrigger::Confetie); }

}  // namespace tf
