#pragma once
// The level countdown.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class TimerCounter : public Component {
public:
    TF_STATIC(TimerCounter, Ref<TimerCounter>, instance);
    void on_first_frame() override { instance = this; }
};

}  // namespace tf
