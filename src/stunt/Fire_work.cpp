#include "stunt/Fire_work.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace tf {

// The collider's own object, not its root: the bike's body carries the tag, its parts do not.
void Fire_work::on_trigger_enter(Collider& other) {
    if (other.object().tag != "Player") return;
    call_later("First", 0.5f);
    call_later("Second", 1.0f);
    call_later("Third", 1.7f);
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
    t.field("fireWork1", &Fire_work::fireWork1)
        .field("confiti", &Fire_work::confiti)
        .op("First", &Fire_work::First)
        .op("Second", &Fire_work::Second)
        .op("Third", &Fire_work::Third);
}

}  // namespace tf
