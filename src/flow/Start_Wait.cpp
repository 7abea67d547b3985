#include "flow/Start_Wait.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

Ref<Start_Wait> Start_Wait::instance = Ref<Start_Wait>::labelled("Start_Wait::instance");

void Start_Wait::on_create() { instance = this; }

void Start_Wait::wait() { object().set_active(true); }

TF_COMPONENT(Start_Wait) {
    t.op("wait", &Start_Wait::wait);
    register_static_reset([] {
        Start_Wait::instance = nullptr;
    });
}

}  // namespace tf
