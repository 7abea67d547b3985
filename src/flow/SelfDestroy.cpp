#include "flow/SelfDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

void SelfDestroy::on_first_frame() { engine().destroy(&object(), deathtime); }

TF_COMPONENT(SelfDestroy) { t.field("deathtime", &SelfDestroy::deathtime); }

}  // namespace tf
