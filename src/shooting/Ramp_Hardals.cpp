/*
 * Jumps the obstacle to its new place in one step; only the position is copied, and nothing moves
 * if either reference is empty.
 */
#include "shooting/Ramp_Hardals.h"

#include "platform/Game.h"

namespace tf {

void Ramp_Hardals::on_trigger_enter(Collider& other) {
    if (other.object().tag != "Player") return;
    SceneObject* o = obstacle.get();
    SceneObject* to = newPosition.get();
    if (o && to) o->set_position(to->position());
}

TF_COMPONENT(Ramp_Hardals) { t.field("obstacle", &Ramp_Hardals::obstacle).field("newPosition", &Ramp_Hardals::newPosition); }

}  // namespace tf
