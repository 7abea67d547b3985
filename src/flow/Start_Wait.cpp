#include "flow/Start_Wait.h"

#include "platform/Game.h"

namespace tf {

Ref<Start_Wait> Start_Wait::instance = Ref<Start_Wait>::labelled("Start_Wait::instance");

void Start_Wait::on_create() { instance = this; }

TF_COMPONENT(Start_Wait) {
    register_static_reset([] {
        Start_Wait::instance = nullptr;
    });
}

}  // namespace tf
