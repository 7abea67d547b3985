/*
 * Switches `animationTrack` on when a collider whose root is tagged "Player" enters; a later entry
 * just sets it active again.
 */
#include "stunt/animation_enabler.h"

#include "platform/Game.h"

namespace tf {

void animation_enabler::on_trigger_enter(Collider& other) {
    if (other.object().root()->tag != "Player") return;
    if (SceneObject* track = animationTrack.get()) track->set_active(true);
    log::debug("Track");
}

TF_COMPONENT(animation_enabler) {
    TF_FIELD(animationTrack);
}

}  // namespace tf
