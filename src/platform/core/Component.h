#pragma once
// The base of every behaviour attached to a scene object. The engine calls the lifecycle hooks at
// fixed moments of the frame (see docs/ENGINE.md); physics calls the trigger and contact hooks.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace tf {

class SceneObject;
class Collider;
struct Contact;
struct TypeInfo;

const TypeInfo& type_info_for(std::type_index type, const char* fallback_name);

// A member function pointer as bytes: registered operations keep it so that a call by member finds
// the operation's name.
template <class M>
std::string member_key(M member) {
    static_assert(std::is_member_function_pointer_v<M>);
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    SceneObject* object_ptr() const { return object_; }
    const TypeInfo& type() const { return *type_; }
    const std::string& class_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, on an object active in the scene, and its activation has run.
    bool active_and_enabled() const { return activated_; }
    bool destroyed() const { return destroyed_; }
    const AnchorPtr& anchor() const { return anchor_; }

    // Delayed call by name: runs the registered operation `op` of this component after `seconds` of
    // game time, even if the object is inactive or the component disabled by then. Only the
    // component's destruction cancels it.
    void call_later(std::string_view op, float seconds);
    bool is_call_pending(std::string_view op) const;
    // The same by member (`call_later(&Door::Open, 2.0f)`): still a call by the operation's
    // registered name, so scene data and scripts see it; a member not registered as an operation
    // (TF_OP) is refused with an error line.
    template <class C, class R>
    void call_later(R (C::*member)(), float seconds) {
        static_assert(std::is_base_of_v<Component, C>, "a delayed call runs an operation of a component");
        // The member's bytes on the stack: a rescheduling call (every half second) allocates nothing.
        char key[sizeof(member)];
        std::memcpy(key, &member, sizeof(member));
        if (const std::string* op = op_name_of(typeid(member), std::string_view(key, sizeof(key)))) call_later(*op, seconds);
    }
    template <class C, class R>
    bool is_call_pending(R (C::*member)()) const {
        char key[sizeof(member)];
        std::memcpy(key, &member, sizeof(member));
        const std::string* op = op_name_of(typeid(member), std::string_view(key, sizeof(key)));
        return op && is_call_pending(*op);
    }

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    // It ends without running its rest when the component is deactivated or destroyed.
    void start_sequence(Sequence seq);
    void stop_sequences();

    // Lifecycle hooks.
    virtual void on_create() {}
    virtual void on_activate() {}
    virtual void on_first_frame() {}
    virtual void on_frame() { idle_hooks_ |= kIdleFrame; }
    virtual void on_late_frame() { idle_hooks_ |= kIdleLate; }
    virtual void on_deactivate() {}
    virtual void on_destroy() {}
    // Physics hooks; delivered even while the component is disabled (never on an inactive object).
    virtual void on_trigger_enter(Collider& /*other*/) { idle_hooks_ |= kIdleEnter; }
    virtual void on_trigger_stay(Collider& /*other*/) { idle_hooks_ |= kIdleStay; }
    virtual void on_trigger_leave(Collider& /*other*/) { idle_hooks_ |= kIdleLeave; }
    virtual void on_contact(const Contact& /*contact*/) { idle_hooks_ |= kIdleContact; }

    // The hooks found empty: the base versions above mark themselves when they run, since the class
    // did not override them, and the engine and physics stop calling them. Most components (shapes,
    // meshes, colliders) override none of the per-frame and per-step hooks.
    // So an override never calls the base's version: that would mark its own hook empty.
    enum : std::uint8_t {
        kIdleFrame = 1,
        kIdleLate = 2,
        kIdleEnter = 4,
        kIdleStay = 8,
        kIdleLeave = 16,
        kIdleContact = 32,
    };
    bool hook_idle(std::uint8_t hook) const { return (idle_hooks_ & hook) != 0; }

private:
    const std::string* op_name_of(std::type_index member_type, std::string_view key) const;

    friend class SceneObject;
    friend class Engine;
    friend class Cloner;
    friend class SceneLoader;
    friend class ObjectReader;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    AnchorPtr anchor_;
    bool enabled_ = true;
    bool created_ = false;
    bool activated_ = false;
    bool started_ = false;
    bool destroyed_ = false;     // destruction requested or done: invisible to lookups
    std::uint8_t idle_hooks_ = 0;
    unsigned long long created_frame_ = 0;
    int running_sequences_ = 0;
};

// Downcast of a component handle; empty when the target is not a T.
template <class T>
Ref<T> ref_cast(const Ref<Component>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace tf
