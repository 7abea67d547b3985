#pragma once
// The start delay component.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/core/Component.h"
#include "platform/core/Static.h"

namespace tf {

class Start_Wait : public Component {
public:
    TF_STATIC(Start_Wait, Ref<Start_Wait>, instance);
    void on_create() override { instance = this; }
};

}  // namespace tf
