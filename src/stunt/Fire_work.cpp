#include "stunt/Fire_work.h"

#include "platform/Game.h"

namespace tf {

// The collider's own object, not its root: the bike's body carries the tag, its parts do not.
void Fire_work::on_trigger_enter(Collider& other) {
    if (other.object().tag != "Player") return;
    call_later(&Fire_work::First, 0.5f);
    call_later(&Fire_work::Second, 1.0f);
    call_later(&Fire_work::Third, 1.7f);
}

void Fire_work::show_pair(std::size_t first) {
    for (std::size_t i = first; i < first + 2 && i < confiti.size(); ++i)
        if (SceneObject* o = confiti[i].get()) o->set_active(true);
}

void Fire_work::First() {
    log::debug("FIRST");
    if (SceneObject* o = fireWork1.get()) o->set_active(true);
    show_pair(0);
}

void Fire_work::Second() {
    log::debug("sECOND");
    show_pair(2);
}

void Fire_work::Third() {
    log::debug("Third");
    show_pair(4);
}

TF_COMPONENT(Fire_work) {
    TF_FIELD(fireWork1);
    TF_FIELD(confiti);
    TF_OP(First);
    TF_OP(Second);
    TF_OP(Third);
}

}  // namespace tf
