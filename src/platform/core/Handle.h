#pragma once
// Weak handles. Every scene object and component owns an anchor; a handle shares the anchor, and the
// engine clears the anchor when its target is destroyed. So a handle held anywhere (a field, a
// process-wide static, a local) tests empty from then on and never dangles. Dereferencing an empty
// handle throws HandleFault naming the handle; the engine catches it around every component call.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tf {

class SceneObject;
class Component;

struct Anchor {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};
using AnchorPtr = std::shared_ptr<Anchor>;

class HandleFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void raise_handle_fault(const char* label, const char* type_name);

// Interns a label such as "Game_controller.pauseManue" for the lifetime of the process.
const char* intern_label(const std::string& label);

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor()), label_(other.label()) {}

    // A handle that names itself in fault messages (fields bound by the type registry, statics).
    static Ref labelled(const char* label) {
        Ref r;
        r.label_ = label;
        return r;
    }

    T* get() const {
        if (!anchor_) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(anchor_->component);
        } else {
            return anchor_->object;
        }
    }
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }

    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    // Assigning a target keeps the handle's label so fault messages still name the field.
    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        anchor_.reset();
        return *this;
    }
    Ref& operator=(const Ref& other) {
        anchor_ = other.anchor_;
        if (!label_) label_ = other.label_;
        return *this;
    }
    Ref(const Ref& other) = default;

    void reset(T* target = nullptr) {
        if (target == nullptr) {
            anchor_.reset();
        } else {
            anchor_ = target->anchor();
        }
    }

    // Two handles are equal when they point at the same living target; all empty handles are equal.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get_base()) == static_cast<const void*>(o.get_base());
    }
    bool operator==(std::nullptr_t) const { return !exists(); }
    bool operator==(const T* p) const { return get() == p; }

    const AnchorPtr& anchor() const { return anchor_; }
    const char* label() const { return label_; }
    void set_label(const char* label) { label_ = label; }

    const void* get_base() const {
        if (!anchor_) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return anchor_->component;
        } else {
            return anchor_->object;
        }
    }

private:
    T* checked() const {
        T* p = get();
        if (!p) raise_handle_fault(label_, std::is_base_of_v<Component, T> ? "component" : "scene object");
        return p;
    }

    AnchorPtr anchor_;
    const char* label_ = nullptr;
};

}  // namespace tf
