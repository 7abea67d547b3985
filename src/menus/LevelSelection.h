#pragma once
// The stunt level selection. `selected_level` is the stunt level chosen in the current visit.
// Its behaviour is built out by the subsystem that owns it; the process-wide statics live here.
#include "platform/Game.h"

namespace tf {

class LevelSelection : public Component {
public:
    TF_STATIC(LevelSelection, int, selected_level, 0);
};

}  // namespace tf
