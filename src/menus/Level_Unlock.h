#pragma once
// The shooting-level unlock panel. `once` has no effect.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class Level_Unlock : public Component {
public:
    TF_STATIC(Level_Unlock, bool, once, true);
    TF_STATIC(Level_Unlock, Ref<Level_Unlock>, Instance);
    void on_create() override { Instance = this; }
};

}  // namespace tf
