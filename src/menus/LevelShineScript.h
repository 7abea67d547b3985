#pragma once
// The level list's first-visit shine. `once`: the shine loop runs once per app run.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class LevelShineScript : public Component {
public:
    TF_STATIC(LevelShineScript, bool, once, true);
};

}  // namespace tf
