#pragma once
// The type registry: each component class registers its name, its fields (by the names scene files
// use) and its public operations (by the names buttons, delayed calls, events and scripts use).
// Scene loading, template copies, delayed calls by name, bindings, the scenario runner and the
// inspector all go through it.
//
//   TF_COMPONENT(Door) {
//       TF_FIELD(speed);                        // registered as "speed", checked by the compiler
//       TF_FIELD(target);                       // Ref<SceneObject>: {"ref": "Path/To/Object"}
//       TF_OP(Open);                            // void Open(); or one int/float/bool/text/object argument
//       t.field("open_angle", &Door::angle);    // the explicit form, where the name differs
//   }
//
// Only declarations live here: reading JSON, the built-in field types' conversions and the registry
// are compiled once, in Reflection.cpp. A field costs its component's file one small table entry;
// the conversions of its type are shared by every field of that type.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

namespace tf {

using json = nlohmann::json;

// A scene, template or asset file that cannot be loaded: names the file, the JSON pointer of the
// offending value and what was expected.
class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string pointer, std::string what);
    const std::string file, pointer, problem;
};

// What a field reader needs from the loader: references are recorded and resolved once every
// object of the file exists; templates and assets are looked up by name.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    [[noreturn]] virtual void fail(const std::string& pointer, const std::string& what) = 0;
    virtual void defer_object(const json& j, const std::string& pointer, std::function<void(SceneObject*)> assign) = 0;
    virtual void defer_component(const json& j, const std::string& pointer, std::function<bool(Component*)> accepts,
                                 const char* expected, std::function<void(Component*)> assign) = 0;
    // Shared assets: resolves a path under assets/ (checked) to a loaded asset of the given kind.
    virtual std::shared_ptr<void> asset(const std::string& kind, const json& j, const std::string& pointer) = 0;
};

// Maps targets inside a copied subtree to their copies (template copies).
class RefRemap {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    SceneObject* map(SceneObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

std::string json_kind(const json& j);

// ---- field traits: how one C++ field type reads from JSON and converts to and from Value ----

// ---- records: plain structs declared once with TF_RECORD, held in component fields (usually as
// std::vector<Record>), read from JSON objects keyed by the record's field names ----

struct RecordInfo;
const RecordInfo* record_info(std::type_index type);  // nullptr when the type was never declared
void read_record(const RecordInfo* info, const char* type_name, void* out, const json& j, LoadContext& ctx,
                 const std::string& ptr);
Value record_value(const RecordInfo* info, const void* in);
bool set_record(const RecordInfo* info, void* out, const Value& v);
void remap_record(const RecordInfo* info, void* r, const RefRemap& m);
void label_record(const RecordInfo* info, void* r, const char* label);

// Any other class type is taken for a record; one never declared with TF_RECORD fails its load with
// a message naming it.
template <class T, class Enable = void>
struct FieldTraits {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "no field traits for this type (a plain record type is declared with TF_RECORD)");
    static constexpr const char* kind = "record";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        read_record(record_info(typeid(T)), typeid(T).name(), &out, j, ctx, ptr);
    }
    static Value get(const T& v) { return record_value(record_info(typeid(T)), &v); }
    static bool set(T& out, const Value& v) { return set_record(record_info(typeid(T)), &out, v); }
    static void remap(T& r, const RefRemap& m) { remap_record(record_info(typeid(T)), &r, m); }
    static void label(T& r, const char* l) { label_record(record_info(typeid(T)), &r, l); }
};

template <>
struct FieldTraits<bool> {
    static constexpr const char* kind = "bool";
    static void read(bool& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const bool& v);
    static bool set(bool& out, const Value& v);
};

// Whether a number converts to T without leaving its range (a cast of one that does not fit is
// undefined). For integers, the fraction is dropped as the cast does.
template <class T>
bool fits(double d) {
    if constexpr (std::is_integral_v<T>) {
        const double past = std::ldexp(1.0, std::numeric_limits<T>::digits);  // max + 1, exact in a double
        return d > (std::is_signed_v<T> ? -past - 1.0 : -1.0) && d < past;
    } else {
        return !std::isfinite(d) || std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    }
}

// Whole numbers of every width; defined (and instantiated for each standard integer type) in
// Reflection.cpp.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kind = "int";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const T& v) { return Value(static_cast<long long>(v)); }
    static bool set(T& out, const Value& v) {
        if (!v.is_number() || !fits<T>(v.number())) return false;
        out = static_cast<T>(v.number());
        return true;
    }
    static std::string range() {
        return "from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
};
#define TF_EXTERN_INT_TRAITS(T) extern template struct FieldTraits<T>;
TF_EXTERN_INT_TRAITS(char)
TF_EXTERN_INT_TRAITS(signed char)
TF_EXTERN_INT_TRAITS(unsigned char)
TF_EXTERN_INT_TRAITS(short)
TF_EXTERN_INT_TRAITS(unsigned short)
TF_EXTERN_INT_TRAITS(int)
TF_EXTERN_INT_TRAITS(unsigned)
TF_EXTERN_INT_TRAITS(long)
TF_EXTERN_INT_TRAITS(unsigned long)
TF_EXTERN_INT_TRAITS(long long)
TF_EXTERN_INT_TRAITS(unsigned long long)
#undef TF_EXTERN_INT_TRAITS

// An enumeration's value as written in the file: an integer within int's range.
int read_enum_value(const json& j, LoadContext& ctx, const std::string& ptr);

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kind = "int";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        out = static_cast<T>(read_enum_value(j, ctx, ptr));
    }
    static Value get(const T& v) { return Value(static_cast<long long>(v)); }
    static bool set(T& out, const Value& v) {
        if (!v.is_number() || !fits<int>(v.number())) return false;
        out = static_cast<T>(static_cast<int>(v.number()));
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kind = "float";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const T& v) { return Value(static_cast<double>(v)); }
    static bool set(T& out, const Value& v) {
        if (!v.is_number() || !fits<T>(v.number())) return false;
        out = static_cast<T>(v.number());
        return true;
    }
};

extern template struct FieldTraits<float>;
extern template struct FieldTraits<double>;

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "text";
    static void read(std::string& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const std::string& v);
    static bool set(std::string& out, const Value& v);
};

// Vectors: [x, y], [x, y, z], [x, y, z, w]. A vec4 also takes "#rrggbb" or "#rrggbbaa" (colours).
template <int N>
glm::vec<N, float> read_vec(const json& j, LoadContext& ctx, const std::string& ptr);

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr const char* kind = N == 2 ? "vec2" : N == 3 ? "vec3" : "vec4";
    static void read(V& out, const json& j, LoadContext& ctx, const std::string& ptr) { out = read_vec<N>(j, ctx, ptr); }
    static Value get(const V& v) { return Value(v); }
    static bool set(V& out, const Value& v) {
        if (const V* p = std::get_if<V>(&v.data)) {
            out = *p;
            return true;
        }
        return false;
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldTraits<glm::quat> {
    static constexpr const char* kind = "rotation";
    static void read(glm::quat& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const glm::quat& q);
    static bool set(glm::quat& out, const Value& v);
};

// Object handles: {"ref": "Path/From/Root"} inside the file, {"template": "name"} for a template's
// prototype (something to copy), or null.
template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr const char* kind = "object";
    static void read(Ref<SceneObject>& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const Ref<SceneObject>& r);
    static bool set(Ref<SceneObject>& out, const Value& v);
    static void remap(Ref<SceneObject>& r, const RefRemap& m);
    static void label(Ref<SceneObject>& r, const char* l);
};

// Component handles: {"ref": "Path"} takes the first component of the field's type on that object;
// {"ref": "Path", "component": "Class"} names the class.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kind = "component";
    static void read(Ref<T>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        Ref<T>* slot = &out;
        ctx.defer_component(
            j, ptr, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, typeid(T).name(),
            [slot](Component* c) { slot->reset(dynamic_cast<T*>(c)); });
    }
    static Value get(const Ref<T>& r) { return Value(Ref<Component>(r.get())); }
    static bool set(Ref<T>& out, const Value& v) {
        if (v.is_none()) {
            out = nullptr;
            return true;
        }
        T* t = dynamic_cast<T*>(v.component());
        if (!t) return false;
        out = t;
        return true;
    }
    static void remap(Ref<T>& r, const RefRemap& m) {
        if (r) r.reset(dynamic_cast<T*>(m.map(static_cast<Component*>(r.get()))));
    }
    static void label(Ref<T>& r, const char* l) { r.set_label(l); }
};

template <class T, class = void>
struct has_remap : std::false_type {};
template <class T>
struct has_remap<T, std::void_t<decltype(FieldTraits<T>::remap(std::declval<T&>(), std::declval<const RefRemap&>()))>>
    : std::true_type {};
template <class T, class = void>
struct has_label : std::false_type {};
template <class T>
struct has_label<T, std::void_t<decltype(FieldTraits<T>::label(std::declval<T&>(), nullptr))>> : std::true_type {};

// Reads a JSON list: checks it is one, calls `resize` once with its length (so the element
// addresses recorded for deferred references stay valid), then `read_at` for each element.
void read_list(const json& j, LoadContext& ctx, const std::string& ptr, void* list, void (*resize)(void*, std::size_t),
               void (*read_at)(void*, std::size_t, const json&, LoadContext&, const std::string&));

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kind = "list";
    static void read(std::vector<E>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        read_list(
            j, ctx, ptr, &out,
            [](void* l, std::size_t n) {
                auto& v = *static_cast<std::vector<E>*>(l);
                v.clear();
                v.resize(n);
            },
            [](void* l, std::size_t i, const json& e, LoadContext& c, const std::string& p) {
                FieldTraits<E>::read((*static_cast<std::vector<E>*>(l))[i], e, c, p);
            });
    }
    static Value get(const std::vector<E>& v) {
        ValueList l;
        l.reserve(v.size());
        for (const E& e : v) l.push_back(FieldTraits<E>::get(e));
        return Value(std::move(l));
    }
    static bool set(std::vector<E>& out, const Value& v) {
        if (!v.is_list()) return false;
        const auto& l = std::get<ValueList>(v.data);
        std::vector<E> tmp = out;  // elements kept where they exist: a record's unregistered members survive
        tmp.resize(l.size());
        for (std::size_t i = 0; i < l.size(); ++i)
            if (!FieldTraits<E>::set(tmp[i], l[i])) return false;
        out = std::move(tmp);
        return true;
    }
    static void remap(std::vector<E>& v, const RefRemap& m) {
        if constexpr (has_remap<E>::value)
            for (E& e : v) FieldTraits<E>::remap(e, m);
    }
    static void label(std::vector<E>& v, const char* l) {
        if constexpr (has_label<E>::value)
            for (E& e : v) FieldTraits<E>::label(e, l);
    }
};

// ---- registry ----

enum class ArgKind { none, integer, number, boolean, text, object };
const char* arg_kind_name(ArgKind k);

// How one field type is read, converted, copied and remapped, over the field's address: one table
// per type, shared by every field of that type.
struct FieldOps {
    const char* kind;
    std::string (*range)();  // for whole numbers, "from MIN to MAX" (what set() takes); else null
    void (*read)(void*, const json&, LoadContext&, const std::string&);
    Value (*get)(const void*);
    bool (*set)(void*, const Value&);
    void (*copy)(void*, const void*);
    void (*remap)(void*, const RefRemap&);  // null when the type holds no handles
    void (*label)(void*, const char*);      // names the handles for fault messages; null likewise
};

template <class F>
const FieldOps& field_ops() {
    using Tr = FieldTraits<F>;
    static const FieldOps ops = [] {
        FieldOps o{};
        o.kind = Tr::kind;
        if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>) o.range = &Tr::range;
        o.read = [](void* f, const json& j, LoadContext& ctx, const std::string& ptr) { Tr::read(*static_cast<F*>(f), j, ctx, ptr); };
        o.get = [](const void* f) { return Tr::get(*static_cast<const F*>(f)); };
        o.set = [](void* f, const Value& v) { return Tr::set(*static_cast<F*>(f), v); };
        o.copy = [](void* d, const void* s) { *static_cast<F*>(d) = *static_cast<const F*>(s); };
        if constexpr (has_remap<F>::value)
            o.remap = [](void* f, const RefRemap& m) { Tr::remap(*static_cast<F*>(f), m); };
        if constexpr (has_label<F>::value) o.label = [](void* f, const char* l) { Tr::label(*static_cast<F*>(f), l); };
        return o;
    }();
    return ops;
}

// Where a data member sits in its class: a pointer to a data member is the member's byte offset in
// the C++ ABI of GCC and clang, so one offset serves every field whatever its class.
template <class S, class F>
std::ptrdiff_t member_offset(F S::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a pointer to a data member is expected to be an offset");
    std::ptrdiff_t offset;
    std::memcpy(&offset, &member, sizeof offset);
    return offset;
}

// One registered field over its holder H: a component (FieldInfo, whose registered class is reached
// through `holder`) or a record's address (RecordFieldInfo).
template <class H, class CH>
struct BasicFieldInfo {
    std::string name;
    std::string kind;
    std::string range;  // for whole numbers, "from MIN to MAX" (what set() takes)
    const FieldOps* ops = nullptr;
    std::ptrdiff_t offset = 0;
    void* (*holder)(H) = nullptr;  // the start of the class that declares the field

    void read(H h, const json& j, LoadContext& ctx, const std::string& ptr) const { ops->read(at(h), j, ctx, ptr); }
    Value get(CH h) const { return ops->get(at(unconst(h))); }
    bool set(H h, const Value& v) const { return ops->set(at(h), v); }
    void copy(H dst, CH src) const { ops->copy(at(dst), at(unconst(src))); }
    bool has_remap() const { return ops->remap != nullptr; }
    void remap(H h, const RefRemap& m) const { ops->remap(at(h), m); }
    bool has_label() const { return ops->label != nullptr; }
    void label(H h, const char* l) const { ops->label(at(h), l); }

private:
    void* at(H h) const { return static_cast<char*>(holder(h)) + offset; }
    static Component& unconst(const Component& c) { return const_cast<Component&>(c); }
    static void* unconst(const void* p) { return const_cast<void*>(p); }
};
using FieldInfo = BasicFieldInfo<Component&, const Component&>;
using RecordFieldInfo = BasicFieldInfo<void*, const void*>;

template <class S> void* component_holder(Component& c) { return static_cast<S*>(&c); }
inline void* record_holder(void* p) { return p; }

template <class H, class CH, class S, class F>
BasicFieldInfo<H, CH> describe_field(const char* name, F S::*member, void* (*holder)(H)) {
    BasicFieldInfo<H, CH> f;
    f.name = name;
    f.ops = &field_ops<F>();
    f.kind = f.ops->kind;
    if (f.ops->range) f.range = f.ops->range();
    f.offset = member_offset(member);
    f.holder = holder;
    return f;
}

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const Value&)> call;
    // The member function it calls, as its type and its bytes: how a delayed call by member finds
    // the registered name.
    std::type_index member_type{typeid(void)};
    std::string member_key;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::type_index base_type{typeid(void)};
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> make;  // empty for abstract or unregistered types
    std::vector<FieldInfo> own_fields;
    std::map<std::string, OpInfo, std::less<>> own_ops;
    bool registered = false;

    const FieldInfo* field(std::string_view name) const;  // own, then inherited
    const OpInfo* op(std::string_view name) const;
    const OpInfo* op_for_member(std::type_index member_type, std::string_view member_key) const;
    const std::vector<const FieldInfo*>& all_fields() const;  // inherited first
    // The fields holding handles, with the label ("Class.field") their fault messages use.
    struct Labelled {
        const FieldInfo* field;
        const char* label;
    };
    const std::vector<Labelled>& labelled_fields() const;
    // Names a new component's handles (of this class) for their fault messages.
    void label_handles(Component& c) const;
    bool is_a(const TypeInfo& other) const;

private:
    // Worked out on first use (every load and template copy asks, for each component): the
    // registry's link() empties them, since a late registration may add a base's fields.
    friend class TypeRegistry;
    mutable std::vector<const FieldInfo*> all_fields_;
    mutable std::vector<Labelled> labelled_;
    mutable bool fields_listed_ = false;
    void list_fields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& get();
    TypeInfo& entry(std::type_index t, const char* fallback_name);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;
    void link();  // resolves base classes; called before first use and after late registrations

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> by_type_;
    std::map<std::string, TypeInfo*, std::less<>> by_name_;
    friend struct TypeInfo;
};

template <class T>
class TypeBuilder {
public:
    using type = T;
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Base>
    TypeBuilder& inherits() {
        static_assert(std::is_base_of_v<Base, T>);
        info_.base_type = typeid(Base);
        return *this;
    }

    template <class F>
    TypeBuilder& field(const char* name, F T::*member) {
        info_.own_fields.push_back(describe_field<Component&, const Component&>(name, member, &component_holder<T>));
        return *this;
    }

    template <class R>
    TypeBuilder& op(const char* name, R (T::*fn)()) {
        add_op(name, ArgKind::none, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, fn);
        return *this;
    }
    template <class R, class A>
    TypeBuilder& op(const char* name, R (T::*fn)(A)) {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, bool>) {
            add_op(name, ArgKind::boolean, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.number() != 0.0); }, fn);
        } else if constexpr (std::is_integral_v<D>) {
            add_op(name, ArgKind::integer,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(static_cast<D>(v.number())); }, fn);
        } else if constexpr (std::is_floating_point_v<D>) {
            add_op(name, ArgKind::number,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(static_cast<D>(v.number())); }, fn);
        } else if constexpr (std::is_same_v<D, std::string>) {
            add_op(name, ArgKind::text, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.text()); }, fn);
        } else if constexpr (std::is_same_v<D, SceneObject*>) {
            add_op(name, ArgKind::object, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.object()); }, fn);
        } else {
            static_assert(sizeof(D) == 0, "operation arguments are none, int, float, bool, text or SceneObject*");
        }
        return *this;
    }

private:
    template <class M>
    void add_op(const char* name, ArgKind arg, std::function<void(Component&, const Value&)> fn, M member) {
        info_.own_ops[name] = OpInfo{name, arg, std::move(fn), typeid(M), member_key(member)};
    }
    TypeInfo& info_;
};


struct RecordInfo {
    std::string name;
    std::vector<RecordFieldInfo> fields;
    const RecordFieldInfo* field(std::string_view n) const;
};

template <class R>
class RecordBuilder {
public:
    using type = R;
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class F>
    RecordBuilder& field(const char* name, F R::*member) {
        info_.fields.push_back(describe_field<void*, const void*>(name, member, &record_holder));
        return *this;
    }

private:
    RecordInfo& info_;
};

RecordInfo& record_entry(std::type_index type);

template <class R>
bool register_record(const char* name, void (*fill)(RecordBuilder<R>&)) {
    static_assert(std::is_default_constructible_v<R> && std::is_copy_assignable_v<R>, "a record is a plain copyable struct");
    RecordInfo& info = record_entry(typeid(R));
    info.name = name;
    RecordBuilder<R> b(info);
    fill(b);
    return true;
}

template <class T>
bool register_type(const char* name, void (*fill)(TypeBuilder<T>&)) {
    TypeInfo& info = TypeRegistry::get().entry(typeid(T), name);
    info.name = name;
    info.registered = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> b(info);
    fill(b);
    return true;
}

template <class T>
const TypeInfo& type_info_of() {
    return type_info_for(typeid(T), typeid(T).name());
}

// Runs a registered operation by name. Fails (false, with a reason) for an unknown name or a
// wrong argument kind.
bool call_operation(Component& c, std::string_view op, const Value& arg, std::string* why = nullptr);

}  // namespace tf

// Inside TF_COMPONENT: registers a member under its own name, so the name is written once and a
// misspelt one does not compile.
#define TF_FIELD(member) t.field(#member, &::std::remove_reference_t<decltype(t)>::type::member)
#define TF_OP(member) t.op(#member, &::std::remove_reference_t<decltype(t)>::type::member)

// Declares a plain record type's fields, in a source file: TF_RECORD(LevelEntry) { TF_FIELD(price); }
#define TF_RECORD(Record)                                                                          \
    static void tf_record_##Record(::tf::RecordBuilder<Record>& t);                                \
    [[maybe_unused]] static const bool tf_record_registered_##Record =                             \
        ::tf::register_record<Record>(#Record, &tf_record_##Record);                               \
    static void tf_record_##Record([[maybe_unused]] ::tf::RecordBuilder<Record>& t)

#define TF_COMPONENT(Class)                                                                        \
    static void tf_register_##Class(::tf::TypeBuilder<Class>& t);                                  \
    [[maybe_unused]] static const bool tf_registered_##Class =                                     \
        ::tf::register_type<Class>(#Class, &tf_register_##Class);                                  \
    static void tf_register_##Class([[maybe_unused]] ::tf::TypeBuilder<Class>& t)
