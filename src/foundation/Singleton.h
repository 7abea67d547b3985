#pragma once
// Single-instance component bases. Each keeps one component of its type T in a static slot.
// Singleton and SingletonPro create the component on first use and keep its object alive across
// scene loads; the Scene and Internal kinds only register the first one created.
#include "platform/Game.h"

namespace tf {

// An empty component base.
class ROL : public Component {};

namespace detail {
// The slot of one T. Scripts read it as "T.instance" (for example "FbAnalytics.instance").
template <class T, class Tag>
struct Slot {
    static std::string slot_name() { return type_info_of<T>().name + ".instance"; }
    static inline Static<Ref<T>> instance{&slot_name, "Singleton.instance"};
};

// Lazy accessor: the registered one, else an active one in the loaded scenes, else a new object
// named after T holding a new T (whose creation hook registers it).
template <class T, class S>
T* lazy_instance() {
    if (S::instance) return S::instance.get();
    if (T* found = engine().find_first<T>()) {
        S::instance = found;
        return found;
    }
    SceneObject* o = engine().create_object(type_info_of<T>().name);
    T* made = o->add_component<T>();
    if (!S::instance) S::instance = made;
    return S::instance.get();
}

// Keep the first, destroy later arrivals' objects, keep the first alive across loads.
template <class T, class S>
void keep_first(Component& self) {
    if (S::instance) {
        if (S::instance.get() != &self) engine().destroy(&self.object());
        return;
    }
    S::instance = static_cast<T*>(&self);
    engine().keep_alive(&self.object());
}

template <class T, class S>
void register_if_empty(Component& self) {
    if (!S::instance) S::instance = static_cast<T*>(&self);
}

struct SingletonTag {};
struct SingletonProTag {};
struct SingletonInternalTag {};
}  // namespace detail

template <class T>
class Singleton : public Component {
public:
    static T* Instance() { return detail::lazy_instance<T, Slot>(); }
    void on_create() override { detail::keep_first<T, Slot>(*this); }

protected:
    using Slot = detail::Slot<T, detail::SingletonTag>;
    static Ref<T>& instance() { return Slot::instance; }
};

template <class T>
class SingletonPro : public ROL {
public:
    static T* Instance() { return detail::lazy_instance<T, Slot>(); }
    void on_create() override { detail::keep_first<T, Slot>(*this); }

protected:
    using Slot = detail::Slot<T, detail::SingletonProTag>;
    static Ref<T>& instance() { return Slot::instance; }
};

template <class T>
class SingletonScene : public Singleton<T> {
public:
    void on_create() override { detail::register_if_empty<T, typename Singleton<T>::Slot>(*this); }
};

template <class T>
class SingletonScenePro : public SingletonPro<T> {
public:
    void on_create() override { detail::register_if_empty<T, typename SingletonPro<T>::Slot>(*this); }
};

template <class T>
class SingletonInternal : public Component {
public:
    void on_create() override { detail::register_if_empty<T, Slot>(*this); }

protected:
    using Slot = detail::Slot<T, detail::SingletonInternalTag>;
    static Ref<T>& instance() { return Slot::instance; }
};

}  // namespace tf
