/*
 * Keeps subscriptions as pairs of weak owner and operation, and raises them from a copy so that
 * callbacks may edit the list.
 */
#include "shooting/CarDestroyedEvent.h"

#include "platform/core/Engine.h"

namespace tf {

void CarDestroyedEvent::subscribe_op(Component& owner, Op op) { callbacks_.push_back({Ref<Component>(owner), op}); }

void CarDestroyedEvent::unsubscribe_op(Component& owner, Op op) {
    for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it) {
        if (it->owner.get() == &owner && it->op == op) {
            // A reverse iterator's base() lies one element further on, so stepping once first
            // makes erase hit the matched entry itself.
            callbacks_.erase(std::next(it).base());
            return;
        }
    }
}

void CarDestroyedEvent::raise() {
    if (callbacks_.empty()) return;
    const std::vector<Callback> snapshot = callbacks_;
    for (const Callback& cb : snapshot) {
        Component* c = cb.owner.get();
        if (!c || c->destroyed()) continue;
        Op op = cb.op;
        if (Engine* e = engine_if_running()) e->guarded(c, "car destroyed", [&] { (c->*op)(); });
        else (c->*op)();
    }
}

}  // namespace tf
