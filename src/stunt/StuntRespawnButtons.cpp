/*
 * Keeps no state: the target is looked up at each press, so a level change needs no rewiring.
 * `AtStart` does nothing without an active level.
 */
#include "stunt/StuntRespawnButtons.h"

#include "platform/Game.h"
#include "stunt/CheckPointStuntMode.h"
#include "stunt/Leve_StuntMod.h"

namespace tf {

void StuntRespawnButtons::AtLastCheckpoint() { CheckPointStuntMode::respawn_at_last_checkpoint(); }

void StuntRespawnButtons::AtStart() {
    if (Leve_StuntMod* level = Leve_StuntMod::active()) level->respwan();
}

TF_COMPONENT(StuntRespawnButtons) {
    TF_OP(AtLastCheckpoint);
    TF_OP(AtStart);
}

}  // namespace tf
