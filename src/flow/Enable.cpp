#include "flow/Enable.h"

#include "platform/Game.h"

namespace tf {

// A delayed call rather than a timed sequence: it must still run while the object it belongs to
// is switched off.
void Enable::on_create() {
    object().set_active(false);
    call_later(&Enable::StartWait, reappear_after);
}

void Enable::StartWait() { object().set_active(true); }

TF_COMPONENT(Enable) { TF_OP(StartWait); }

}  // namespace tf
