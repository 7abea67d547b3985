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
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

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
    static void read(bool& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_boolean()) ctx.fail(ptr, "expected true or false, got " + json_kind(j));
        out = j.get<bool>();
    }
    static Value get(const bool& v) { return Value(v); }
    static bool set(bool& out, const Value& v) {
        if (v.is_bool()) out = std::get<bool>(v.data);
        else if (v.is_number()) out = v.number() != 0.0;
        else return false;
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kind = "int";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_number_integer()) ctx.fail(ptr, "expected an integer, got " + json_kind(j));
        out = j.get<T>();
    }
    static Value get(const T& v) { return Value(static_cast<long long>(v)); }
    static bool set(T& out, const Value& v) {
        if (!v.is_number()) return false;
        out = static_cast<T>(v.number());
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kind = "int";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_number_integer()) ctx.fail(ptr, "expected an integer, got " + json_kind(j));
        out = static_cast<T>(j.get<int>());
    }
    static Value get(const T& v) { return Value(static_cast<long long>(v)); }
    static bool set(T& out, const Value& v) {
        if (!v.is_number()) return false;
        out = static_cast<T>(static_cast<int>(v.number()));
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kind = "float";
    static void read(T& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_number()) ctx.fail(ptr, "expected a number, got " + json_kind(j));
        out = j.get<T>();
    }
    static Value get(const T& v) { return Value(static_cast<double>(v)); }
    static bool set(T& out, const Value& v) {
        if (!v.is_number()) return false;
        out = static_cast<T>(v.number());
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kind = "text";
    static void read(std::string& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_string()) ctx.fail(ptr, "expected a text, got " + json_kind(j));
        out = j.get<std::string>();
    }
    static Value get(const std::string& v) { return Value(v); }
    static bool set(std::string& out, const Value& v) {
        if (!v.is_text()) return false;
        out = v.text();
        return true;
    }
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
    static void read(Ref<SceneObject>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        Ref<SceneObject>* slot = &out;
        ctx.defer_object(j, ptr, [slot](SceneObject* o) { slot->reset(o); });
    }
    static Value get(const Ref<SceneObject>& r) { return Value(r); }
    static bool set(Ref<SceneObject>& out, const Value& v) {
        if (v.is_none()) out = nullptr;
        else if (v.is_object()) out = std::get<Ref<SceneObject>>(v.data).get();
        else return false;
        return true;
    }
    static void remap(Ref<SceneObject>& r, const RefRemap& m) {
        if (r) r.reset(m.map(r.get()));
    }
    static void label(Ref<SceneObject>& r, const char* l) { r.set_label(l); }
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

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kind = "list";
    static void read(std::vector<E>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
        if (!j.is_array()) ctx.fail(ptr, std::string("expected a list, got ") + json_kind(j));
        // Sized once so the element addresses recorded for deferred references stay valid.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldTraits<E>::read(out[i], j[i], ctx, ptr + "/" + std::to_string(i));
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

// One registered field's functions over its holder H: a component (FieldInfo) or a record's
// address (RecordFieldInfo).
template <class H, class CH>
struct BasicFieldInfo {
    std::string name;
    std::string kind;
    std::function<void(H, const json&, LoadContext&, const std::string&)> read;
    std::function<Value(CH)> get;
    std::function<bool(H, const Value&)> set;
    std::function<void(H, CH)> copy;
    std::function<void(H, const RefRemap&)> remap;  // empty when the field holds no handles
    std::function<void(H, const char*)> label;      // names the handles for fault messages
};
using FieldInfo = BasicFieldInfo<Component&, const Component&>;
using RecordFieldInfo = BasicFieldInfo<void*, const void*>;

template <class S> S& holder_as(Component& c) { return static_cast<S&>(c); }
template <class S> const S& holder_as(const Component& c) { return static_cast<const S&>(c); }
template <class S> S& holder_as(void* p) { return *static_cast<S*>(p); }
template <class S> const S& holder_as(const void* p) { return *static_cast<const S*>(p); }

// The functions of field `member` of class S, reached through a holder of kind H.
template <class S, class H, class CH, class F>
BasicFieldInfo<H, CH> describe_field(const char* name, F S::*member) {
    using Tr = FieldTraits<F>;
    BasicFieldInfo<H, CH> f;
    f.name = name;
    f.kind = Tr::kind;
    f.read = [member](H h, const json& j, LoadContext& ctx, const std::string& ptr) {
        Tr::read(holder_as<S>(h).*member, j, ctx, ptr);
    };
    f.get = [member](CH h) { return Tr::get(holder_as<S>(h).*member); };
    f.set = [member](H h, const Value& v) { return Tr::set(holder_as<S>(h).*member, v); };
    f.copy = [member](H dst, CH src) { holder_as<S>(dst).*member = holder_as<S>(src).*member; };
    if constexpr (has_remap<F>::value)
        f.remap = [member](H h, const RefRemap& m) { Tr::remap(holder_as<S>(h).*member, m); };
    if constexpr (has_label<F>::value)
        f.label = [member](H h, const char* l) { Tr::label(holder_as<S>(h).*member, l); };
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
    std::vector<const FieldInfo*> all_fields() const;     // inherited first
    bool is_a(const TypeInfo& other) const;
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
        info_.own_fields.push_back(describe_field<T, Component&, const Component&>(name, member));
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
        info_.fields.push_back(describe_field<R, void*, const void*>(name, member));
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
