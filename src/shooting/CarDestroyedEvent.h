#pragma once
// The car-destroyed event: a process-wide list of callbacks without arguments. Kept in its own
// file so it can move onto the engine's event type without touching its users.
//
// A subscription is an operation of a component; it is called through a weak handle, so a
// subscriber destroyed without unsubscribing is skipped instead of called on freed memory.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace tf {

class CarDestroyedEvent {
public:
    using Op = void (Component::*)();
    struct Callback {
        Ref<Component> owner;
        Op op = nullptr;
    };

    template <class T>
    void subscribe(T& owner, void (T::*op)()) {
        subscribe_op(owner, static_cast<Op>(op));
    }
    // Removes the last subscription of this operation on this owner; nothing when there is none.
    template <class T>
    void unsubscribe(T& owner, void (T::*op)()) {
        unsubscribe_op(owner, static_cast<Op>(op));
    }
    // Calls every subscriber once, in subscription order, over the list as it was when the raise
    // began: subscriptions added or removed by a subscriber count from the next raise.
    void raise();

    std::size_t size() const { return callbacks_.size(); }
    void clear() { callbacks_.clear(); }

private:
    void subscribe_op(Component& owner, Op op);
    void unsubscribe_op(Component& owner, Op op);

    std::vector<Callback> callbacks_;
};

}  // namespace tf
