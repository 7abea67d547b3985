#include "shooting/TimerCounter.h"

#include "platform/Game.h"

namespace tf {

Ref<TimerCounter> TimerCounter::instance = Ref<TimerCounter>::labelled("TimerCounter::instance");

void TimerCounter::on_first_frame() { instance = this; }

TF_COMPONENT(TimerCounter) {
    register_static_reset([] {
        TimerCounter::instance = nullptr;
    });
}

}  // namespace tf
