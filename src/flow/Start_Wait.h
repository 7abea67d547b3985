#pragma once
// The start delay component.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Start_Wait : public Component {
public:
    static Ref<Start_Wait> instance;
    void on_create() override;
};

}  // namespace tf
