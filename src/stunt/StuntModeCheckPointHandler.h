#pragma once
// The checkpoint holder of the stunt scene.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class StuntModeCheckPointHandler : public Component {
public:
    TF_STATIC(StuntModeCheckPointHandler, Ref<StuntModeCheckPointHandler>, Instance);
    void on_create() override { if (!Instance) Instance = this; }
};

}  // namespace tf
