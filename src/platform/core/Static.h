#pragma once
// Process-wide statics that reset themselves. A static of a component class is declared in one line
// in the class:
//
//   class Main_Menu_Manager : public Component {
//   public:
//       TF_STATIC(Main_Menu_Manager, int, val, 0);
//       TF_STATIC(Main_Menu_Manager, Ref<Main_Menu_Manager>, Instance);
//   };
//
// Code uses it as the plain field it wraps (`Main_Menu_Manager::val = 2`, `Instance = this`,
// `Instance->...`). Every declared static registers itself under "Class.name": the scenario runner
// and `restart` put it back to its initial value, as a new process would, and scripts read and set
// it by that name. Nothing else (no definition in a .cpp, no reset hook, no script subject) is needed.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace tf {

// The type-erased face of one static, as the registry, the runner and the inspector see it. Its
// operations carry a `static_` prefix so they never hide the wrapped type's own (a handle's get()).
class StaticField {
public:
    StaticField(const StaticField&) = delete;
    StaticField& operator=(const StaticField&) = delete;

    // "Class.name"; computed on demand for statics whose class name is only known once the type
    // registry is filled (the single-instance bases).
    std::string static_name() const { return name_fn_ ? name_fn_() : std::string(name_); }
    virtual Value static_get() const = 0;
    // False when the value has the wrong kind (or the static cannot be set from outside).
    virtual bool static_set(const Value& v) = 0;
    virtual void static_reset() = 0;
    virtual bool static_readable() const = 0;

protected:
    explicit StaticField(const char* name) : name_(name) { enrol(); }
    explicit StaticField(std::string (*name_fn)()) : name_fn_(name_fn) { enrol(); }
    ~StaticField() = default;

private:
    void enrol();
    const char* name_ = "";
    std::string (*name_fn_)() = nullptr;
};

// Every declared static, in the order the program initialised them.
const std::vector<StaticField*>& all_static_fields();
StaticField* find_static_field(std::string_view name);
// Puts every declared static back to its initial value (part of reset_statics()).
void reset_static_fields();

namespace detail {

template <class T> struct is_ref : std::false_type {};
template <class T> struct is_ref<Ref<T>> : std::true_type {};
template <class T> struct is_vector : std::false_type {};
template <class T> struct is_vector<std::vector<T>> : std::true_type {};
template <class T> concept event_like = requires { T::is_event; };

// Which static values scripts can read and set: numbers, flags, texts, handles and lists of them;
// an event reads as its number of subscriptions. Anything else (a service's clock) still resets
// itself but is not shown.
template <class T>
constexpr bool readable_static() {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) return true;
    else if constexpr (is_ref<T>::value || event_like<T>) return true;
    else if constexpr (is_vector<T>::value) return readable_static<typename T::value_type>();
    else return false;
}
template <class T>
constexpr bool settable_static() {
    return readable_static<T>() && !event_like<T>;
}

template <class T>
Value read_static(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return Value(v);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return Value(static_cast<long long>(v));
    else if constexpr (std::is_floating_point_v<T>) return Value(static_cast<double>(v));
    else if constexpr (std::is_same_v<T, std::string>) return Value(v);
    else if constexpr (std::is_same_v<T, Ref<SceneObject>>) return Value(v);
    else if constexpr (is_ref<T>::value) return Value(Ref<Component>(v.get()));
    else if constexpr (event_like<T>) return Value(static_cast<long long>(v.size()));
    else if constexpr (is_vector<T>::value) {
        ValueList l;
        for (const auto& e : v) l.push_back(read_static(e));
        return Value(std::move(l));
    } else {
        (void)v;
        return Value();
    }
}

template <class T>
bool write_static(T& out, const Value& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_bool() && !v.is_number()) return false;
        out = v.number() != 0.0;
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        if (!v.is_number()) return false;
        out = static_cast<T>(v.number());
    } else if constexpr (std::is_enum_v<T>) {
        if (!v.is_number()) return false;
        out = static_cast<T>(static_cast<long long>(v.number()));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_text()) return false;
        out = v.text();
    } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
        if (v.is_none()) out = nullptr;
        else if (v.is_object()) out = v.object();
        else return false;
    } else if constexpr (is_ref<T>::value) {
        using C = typename T::element_type;
        if (v.is_none()) {
            out = nullptr;
            return true;
        }
        C* c = dynamic_cast<C*>(v.component());
        if (!c) return false;
        out = c;
    } else if constexpr (is_vector<T>::value && settable_static<T>()) {
        if (!v.is_list()) return false;
        T tmp;
        for (const Value& e : std::get<ValueList>(v.data))
            if (!write_static(tmp.emplace_back(), e)) return false;
        out = std::move(tmp);
    } else {
        (void)out;
        (void)v;
        return false;
    }
    return true;
}

// Scalars are held; class types (handles, texts, lists, events) are inherited, so every operation
// of the wrapped type works on the static directly.
template <class T, bool = std::is_class_v<T>>
class StaticStorage {
public:
    template <class... A>
    explicit StaticStorage(A&&... a) : value_(std::forward<A>(a)...) {}
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& static_value() { return value_; }
    const T& static_value() const { return value_; }

private:
    T value_{};
};

template <class T>
class StaticStorage<T, true> : public T {
public:
    template <class... A>
    explicit StaticStorage(A&&... a) : T(std::forward<A>(a)...) {}
    T& static_value() { return *this; }
    const T& static_value() const { return *this; }
};

struct NoInitial {};

}  // namespace detail

template <class T>
class Static final : public StaticField, public detail::StaticStorage<T> {
    using Storage = detail::StaticStorage<T>;
    static constexpr bool copyable = std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>;

public:
    explicit Static(const char* name) : StaticField(name), Storage(), initial_(initial_copy()) { label_with(name); }
    template <class I>
        requires std::is_constructible_v<T, I&&>
    Static(const char* name, I&& initial)
        : StaticField(name), Storage(std::forward<I>(initial)), initial_(initial_copy()) {
        label_with(name);
    }
    // For statics of class templates, named once the type registry knows the class's name.
    Static(std::string (*name_fn)(), const char* label) : StaticField(name_fn), Storage(), initial_(initial_copy()) {
        label_with(label);
    }

    template <class V>
        requires std::is_assignable_v<T&, V&&>
    Static& operator=(V&& v) {
        this->static_value() = std::forward<V>(v);
        return *this;
    }

    Value static_get() const override { return detail::read_static(this->static_value()); }
    bool static_set(const Value& v) override {
        if constexpr (detail::settable_static<T>()) return detail::write_static(this->static_value(), v);
        else return false;
    }
    // Only copyable values keep their initial value; the others (events) reset by clearing.
    void static_reset() override {
        if constexpr (copyable) this->static_value() = initial_;
        else this->static_value().clear();
    }
    bool static_readable() const override { return detail::readable_static<T>(); }

private:
    using Initial = std::conditional_t<copyable, T, detail::NoInitial>;
    // Handles name themselves in fault messages, events in the lines about a failing subscriber.
    void label_with(const char* text) {
        if constexpr (requires(T& t) { t.set_label(text); }) this->static_value().set_label(text);
        else (void)text;
    }
    Initial initial_copy() const {
        if constexpr (copyable) return this->static_value();
        else return {};
    }
    Initial initial_;
};

}  // namespace tf

// A process-wide static field `name` of type `Type`, named "Class.name" for scripts, starting (and
// reset) at the optional initial value. Written inside the class body; also at namespace scope for
// an engine-internal static, where `Class` is just the prefix of its script name.
#define TF_STATIC(Class, Type, name, ...) static inline ::tf::Static<Type> name{#Class "." #name __VA_OPT__(, ) __VA_ARGS__}
