/*
 * Compares the entering root's tag with "Player" and keeps the result local, changing no state.
 */
#include "stunt/AutoResetStuntMode.h"

#include "platform/Game.h"

namespace tf {

void AutoResetStuntMode::on_trigger_enter(Collider& other) {
    [[maybe_unused]] bool rider = other.object().root()->tag == "Player";
}

TF_COMPONENT(AutoResetStuntMode) {}

}  // namespace tf
