#pragma once
// The shooting-level unlock panel. `once` has no effect.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Level_Unlock : public Component {
public:
    static bool once;
    static Ref<Level_Unlock> Instance;
    void on_create() override;
};

}  // namespace tf
