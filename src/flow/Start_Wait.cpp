/*
 * Switches its own object on through the op `wait`, and publishes itself on creation.
 */
#include "flow/Start_Wait.h"

#include "platform/Game.h"

namespace tf {

void Start_Wait::on_create() { instance = this; }

void Start_Wait::wait() { object().set_active(true); }

TF_COMPONENT(Start_Wait) {
    TF_OP(wait);
}

}  // namespace tf
