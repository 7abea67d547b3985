/*
 * Schedules the removal of its object once, on the first frame.
 */
#include "flow/SelfDestroy.h"

#include "platform/Game.h"

namespace tf {

void SelfDestroy::on_first_frame() { engine().destroy(&object(), deathtime); }

TF_COMPONENT(SelfDestroy) { TF_FIELD(deathtime); }

}  // namespace tf
