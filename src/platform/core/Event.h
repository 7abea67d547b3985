#pragma once
// Events: something happened (a car was destroyed, the window lost its focus, an ad closed) and
// every subscriber hears of it once, in subscription order.
//
// A component subscribes one of its operations, or a callable it owns; the subscription ends by
// itself when the component is destroyed, so a handler never runs on a dead component and nobody
// has to remember to unsubscribe in a destruction hook:
//
//   Event_manager::carDestroy.subscribe(*this, &Mission_manager::Task);
//   Event_manager::carDestroy.unsubscribe(*this, &Mission_manager::Task);
//   engine().focus_changed.subscribe(*this, [this](bool focused) { ... });
//
// Code that is not a component (engine systems, the SDK stand-ins' users, tests) adds a handler
// and removes it by the id it got.
//
// A raise calls the subscriptions as they were when it began: one added during the raise is first
// called by the next raise, and one removed during the raise is still called by this one (unless
// its component no longer exists). Handlers may subscribe, unsubscribe, destroy objects, or free
// the very object that owns the event while it is raised. A handler that throws is reported and
// the others still run.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tf {

namespace detail {
// Runs one subscriber: a component's through the engine's fault guard (so the fault names the
// component), any other with its exception reported under the event's label.
void run_event_handler(const char* label, Component* owner, const std::function<void()>& call);

// The subscriptions a raise calls, copied as it begins. The copies live in lists kept per nesting
// level of raises on this thread, outside the event (a handler may free it), so that once they
// have grown a raise allocates nothing.
class RaiseSnapshot {
public:
    RaiseSnapshot();
    ~RaiseSnapshot();
    RaiseSnapshot(const RaiseSnapshot&) = delete;
    RaiseSnapshot& operator=(const RaiseSnapshot&) = delete;
    std::vector<std::shared_ptr<void>>& list;
};
// Makes this thread's lists for a few nesting levels ahead (an engine does so as it is made), so
// that the first raise in play does not make them.
void make_room_for_raises();
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;
    static constexpr bool is_event = true;

    explicit Event(const char* label = "event") : label_(label) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A handler without an owner: it stays until removed by its id.
    Id add(Handler h) { return push(nullptr, {}, std::move(h)); }
    bool remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }

    // An operation of a component (or of one of its bases), subscribed until unsubscribed or until
    // the component is destroyed.
    template <class C>
    Id subscribe(std::type_identity_t<C>& owner, void (C::*op)(Args...)) {
        C* self = &owner;
        return push(&owner, key_of(op), [self, op](Args... a) { (self->*op)(a...); });
    }
    // A callable the component owns (it may capture the component's `this`).
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    Id subscribe(Component& owner, F&& fn) {
        return push(&owner, {}, Handler(std::forward<F>(fn)));
    }
    // Removes the last subscription of this operation by this component; nothing when there is none.
    template <class C>
    bool unsubscribe(std::type_identity_t<C>& owner, void (C::*op)(Args...)) {
        const Key key = key_of(op);
        const Component* who = &owner;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            const Entry& e = **it;
            if (e.has_owner && e.owner.get() == who && e.key == key) {
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void raise(Args... args) {
        prune();
        if (entries_.empty()) return;
        // From here on nothing of `this` is touched: a handler may free the event's owner.
        detail::RaiseSnapshot taken;
        taken.list.assign(entries_.begin(), entries_.end());
        const char* label = label_;
        for (const auto& p : taken.list) {
            const Entry* e = static_cast<const Entry*>(p.get());
            Component* owner = nullptr;
            if (e->has_owner) {
                owner = e->owner.get();
                if (!owner) continue;  // destroyed earlier in this raise
            }
            detail::run_event_handler(label, owner, [&] { e->fn(args...); });
        }
    }

    // Subscriptions still in force (those of destroyed components no longer count).
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries_)
            if (!e->has_owner || e->owner.exists()) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }
    void clear() { entries_.clear(); }
    void set_label(const char* label) { label_ = label; }
    const char* label() const { return label_; }

private:
    // An operation's identity, to find the subscription that unsubscribe names. Member function
    // pointers of one class compare by their bytes; different classes never meet here because the
    // owner is compared too.
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool set = false;
        bool operator==(const Key& o) const { return set && o.set && std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    template <class M>
    static Key key_of(M op) {
        static_assert(sizeof(M) <= sizeof(Key::bytes), "an operation pointer larger than expected");
        Key k;
        std::memcpy(k.bytes, &op, sizeof(M));
        k.set = true;
        return k;
    }
    struct Entry {
        Id id;
        bool has_owner;
        Ref<Component> owner;
        Key key;
        Handler fn;
    };
    Id push(Component* owner, Key key, Handler fn) {
        prune();
        auto e = std::make_shared<Entry>();
        e->id = ++last_id_;
        e->has_owner = owner != nullptr;
        e->owner = owner;
        e->key = key;
        e->fn = std::move(fn);
        entries_.push_back(std::move(e));
        return last_id_;
    }
    // Forgets the subscriptions of destroyed components.
    void prune() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->has_owner && !e->owner.exists(); });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Id last_id_ = 0;
    const char* label_;
};

}  // namespace tf
