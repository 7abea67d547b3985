#include "flow/Start_Wait.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

void Start_Wait::on_create() { instance = this; }

void Start_Wait::wait() { object().set_active(true); }

TF_COMPONENT(Start_Wait) {
    t.op("wait", &Start_Wait::wait);
}

}  // namespace tf
