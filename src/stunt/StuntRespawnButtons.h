#pragma once
// The stunt HUD's two respawn controls. One scene holds thirty levels, each with its own start and
// checkpoints, so the buttons cannot bind to one level's components: these act on whichever level
// is active.
#include "platform/Game.h"

namespace tf {

class StuntRespawnButtons : public Component {
public:
    // Back to the last checkpoint reached (the level's start before any).
    void AtLastCheckpoint();
    // Back to the active level's start.
    void AtStart();
};

}  // namespace tf
