/*
 * Turns JSON into component and record fields, moves those fields to and from Value, and keeps the
 * tables that find fields and operations by name. Registrations fill TypeInfo and RecordInfo
 * entries first; link() then joins each class to its base, and the name lookups walk those base
 * links. A reader checks the JSON kind and reports a mismatch through LoadContext::fail, which
 * does not return, so the code after a check can rely on it. Object handles are handed to the
 * context to be filled in later, which means a field's address must stay put until then. Setters
 * report a wrong kind by returning false instead.
 */
#include "platform/core/Reflection.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf {

// The base class is initialised before the members, so the message is built from f, p and w while
// they are still whole; only then are they moved into the fields. An empty file name leaves just
// the problem text, and an empty pointer (the document's root) is shown as "/".
SceneError::SceneError(std::string f, std::string p, std::string w)
    : std::runtime_error(f.empty() ? w : f + " at " + (p.empty() ? "/" : p) + ": " + w),
      file(std::move(f)),
      pointer(std::move(p)),
      problem(std::move(w)) {}

// The wording carries its own article because callers append it directly to "expected ..., got ".
std::string json_kind(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "an unusable value";
    }
}

template <int N>
glm::vec<N, float> read_vec(const json& j, LoadContext& ctx, const std::string& ptr) {
    glm::vec<N, float> v(0.0f);
    if constexpr (N == 4) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            // Turns two hex digits into 0..1. It runs only after the check below has passed, as
            // std::stoi would throw its own exception on other text.
            auto hex = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) ctx.fail(ptr, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
            // For example, "#ff8000" has 7 characters, so it gives 255/255, 128/255 and 0/255,
            // about (1, 0.502, 0), with alpha 1. The 9-character form takes alpha from position 7.
            v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return v;
        }
    }
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
        ctx.fail(ptr, "expected a list of " + std::to_string(N) + " numbers, got " + json_kind(j));
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) ctx.fail(ptr + "/" + std::to_string(i), "expected a number");
        v[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return v;
}
// The template's body is visible only here, so each size used elsewhere must be instantiated in
// this list or the program will not link.
template glm::vec<2, float> read_vec<2>(const json&, LoadContext&, const std::string&);
template glm::vec<3, float> read_vec<3>(const json&, LoadContext&, const std::string&);
template glm::vec<4, float> read_vec<4>(const json&, LoadContext&, const std::string&);

// ---- the built-in field types ----

void FieldTraits<bool>::read(bool& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_boolean()) ctx.fail(ptr, "expected true or false, got " + json_kind(j));
    out = j.get<bool>();
}
Value FieldTraits<bool>::get(const bool& v) { return Value(v); }
// A number counts as true unless it is exactly zero, so 0.5 gives true. Any other kind leaves out
// untouched.
bool FieldTraits<bool>::set(bool& out, const Value& v) {
    if (v.is_bool()) out = std::get<bool>(v.data);
    else if (v.is_number()) out = v.number() != 0.0;
    else return false;
    return true;
}

template <class T>
void FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::read(
    T& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    // The test goes by how the number was written: 3 is accepted, while 3.0 is stored as a
    // floating-point number and refused.
    if (!j.is_number_integer()) ctx.fail(ptr, "expected an integer, got " + json_kind(j));
    out = j.get<T>();
}
// These match the extern template declarations in the header; a type declared there but dropped
// here would leave its read() undefined at link time.
template struct FieldTraits<char>;
template struct FieldTraits<signed char>;
template struct FieldTraits<unsigned char>;
template struct FieldTraits<short>;
template struct FieldTraits<unsigned short>;
template struct FieldTraits<int>;
template struct FieldTraits<unsigned>;
template struct FieldTraits<long>;
template struct FieldTraits<unsigned long>;
template struct FieldTraits<long long>;
template struct FieldTraits<unsigned long long>;

int read_enum_value(const json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_number_integer()) ctx.fail(ptr, "expected an integer, got " + json_kind(j));
    return j.get<int>();
}

template <class T>
void FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>>::read(T& out, const json& j, LoadContext& ctx,
                                                                        const std::string& ptr) {
    // Whole numbers pass too, so a float field may be written as 2 or 2.0.
    if (!j.is_number()) ctx.fail(ptr, "expected a number, got " + json_kind(j));
    out = j.get<T>();
}
template struct FieldTraits<float>;
template struct FieldTraits<double>;

void FieldTraits<std::string>::read(std::string& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_string()) ctx.fail(ptr, "expected a text, got " + json_kind(j));
    out = j.get<std::string>();
}
Value FieldTraits<std::string>::get(const std::string& v) { return Value(v); }
bool FieldTraits<std::string>::set(std::string& out, const Value& v) {
    if (!v.is_text()) return false;
    out = v.text();
    return true;
}

void FieldTraits<Ref<SceneObject>>::read(Ref<SceneObject>& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    // The callback keeps the field's address after this function returns, so the holder must not
    // be moved or destroyed before the reference is resolved.
    Ref<SceneObject>* slot = &out;
    ctx.defer_object(j, ptr, [slot](SceneObject* o) { slot->reset(o); });
}
Value FieldTraits<Ref<SceneObject>>::get(const Ref<SceneObject>& r) { return Value(r); }
bool FieldTraits<Ref<SceneObject>>::set(Ref<SceneObject>& out, const Value& v) {
    if (v.is_none()) out = nullptr;
    else if (v.is_object()) out = std::get<Ref<SceneObject>>(v.data).get();
    else return false;
    return true;
}
void FieldTraits<Ref<SceneObject>>::remap(Ref<SceneObject>& r, const RefRemap& m) {
    // map() returns its argument when the target was not copied, so handles pointing outside the
    // copied subtree keep their target. Empty handles stay empty.
    if (r) r.reset(m.map(r.get()));
}
void FieldTraits<Ref<SceneObject>>::label(Ref<SceneObject>& r, const char* l) { r.set_label(l); }

void read_list(const json& j, LoadContext& ctx, const std::string& ptr, void* list, void (*resize)(void*, std::size_t),
               void (*read_at)(void*, std::size_t, const json&, LoadContext&, const std::string&)) {
    if (!j.is_array()) ctx.fail(ptr, std::string("expected a list, got ") + json_kind(j));
    // All elements must exist before the first is read: an element may record its own address for
    // a deferred reference, and growing the list later would move it.
    resize(list, j.size());
    for (std::size_t i = 0; i < j.size(); ++i) read_at(list, i, j[i], ctx, ptr + "/" + std::to_string(i));
}

void FieldTraits<glm::quat>::read(glm::quat& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    out = euler_to_quat(read_vec<3>(j, ctx, ptr));
}
Value FieldTraits<glm::quat>::get(const glm::quat& q) { return Value(quat_to_euler(q)); }
bool FieldTraits<glm::quat>::set(glm::quat& out, const Value& v) {
    // Only a three-part vector of Euler angles is taken, the same form get() hands out.
    if (const glm::vec3* e = std::get_if<glm::vec3>(&v.data)) {
        out = euler_to_quat(*e);
        return true;
    }
    return false;
}

const char* arg_kind_name(ArgKind k) {
    switch (k) {
        case ArgKind::none: return "none";
        case ArgKind::integer: return "int";
        case ArgKind::number: return "float";
        case ArgKind::boolean: return "bool";
        case ArgKind::text: return "text";
        case ArgKind::object: return "object";
    }
    return "?";
}

// The nearest class wins, so a field hides an inherited one of the same name. Until link() has set
// the base pointers, only the class's own fields are found.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->own_fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (auto it = t->own_ops.find(n); it != t->own_ops.end()) return &it->second;
    return nullptr;
}

const OpInfo* TypeInfo::op_for_member(std::type_index member_type, std::string_view member_key) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& [name, info] : t->own_ops)
            if (info.member_type == member_type && info.member_key == member_key) return &info;
    return nullptr;
}

void TypeInfo::list_fields() const {
    if (fields_listed_) return;
    all_fields_.clear();
    labelled_.clear();
    // Asking the base fills its list first, and so on up the chain, which puts the fields of the
    // topmost class at the front.
    if (base) all_fields_ = base->all_fields();
    for (const auto& f : own_fields) all_fields_.push_back(&f);
    // The label uses this class's name even for an inherited field: a field "target" declared in a
    // base is labelled "Door.target" for Door. Record and list fields always qualify, because
    // their traits define label() whatever they hold.
    for (const FieldInfo* f : all_fields_)
        if (f->has_label()) labelled_.push_back({f, intern_label(name + "." + f->name)});
    fields_listed_ = true;
}

const std::vector<const FieldInfo*>& TypeInfo::all_fields() const {
    list_fields();
    return all_fields_;
}

const std::vector<TypeInfo::Labelled>& TypeInfo::labelled_fields() const {
    list_fields();
    return labelled_;
}

void TypeInfo::label_handles(Component& c) const {
    for (const Labelled& l : labelled_fields()) l.field->label(c, l.label);
}

// A type counts as its own kind. Comparing addresses is enough because the registry holds a single
// TypeInfo per C++ type.
bool TypeInfo::is_a(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::get() {
    // Built on first use, because TF_COMPONENT registers from static initialisers in other source
    // files, whose order is not fixed.
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::entry(std::type_index t, const char* fallback_name) {
    auto it = by_type_.find(t);
    if (it == by_type_.end()) {
        // Each entry has its own allocation, so references given out stay valid when the map
        // grows. The fallback name is used only on creation; register_type() replaces it.
        auto info = std::make_unique<TypeInfo>();
        info->name = fallback_name;
        info->type = t;
        it = by_type_.emplace(t, std::move(info)).first;
    }
    return *it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : by_name_) out.push_back(t);
    return out;
}

void TypeRegistry::link() {
    by_name_.clear();
    for (auto& [ti, info] : by_type_) {
        if (info->registered) by_name_[info->name] = info.get();
        // The cached lists point into own_fields, which a later registration may reallocate, so
        // they have to be rebuilt after every link.
        info->fields_listed_ = false;
        info->base = nullptr;
        if (info->base_type != typeid(void)) {
            // Uses find() and not entry(), which could insert into the map being walked. A base
            // without an entry leaves the pointer null and the chain ends here.
            auto b = by_type_.find(info->base_type);
            if (b != by_type_.end()) info->base = b->second.get();
        }
    }
}

const TypeInfo& type_info_for(std::type_index type, const char* fallback_name) {
    return TypeRegistry::get().entry(type, fallback_name);
}

bool call_operation(Component& c, std::string_view op, const Value& arg, std::string* why) {
    const OpInfo* info = c.type().op(op);
    if (!info) {
        if (why) *why = c.class_name() + " has no operation '" + std::string(op) + "'";
        return false;
    }
    bool ok = true;
    // The range is checked here because the registered callbacks cast without checking. For an
    // integer operation 2147483647 passes and 2147483648 is refused, with the accepted range in
    // the message.
    switch (info->arg) {
        case ArgKind::none: break;
        // Integer operations take an int or smaller; a number that does not fit would convert undefined.
        case ArgKind::integer: ok = arg.is_bool() || (arg.is_number() && fits<int>(arg.number())); break;
        // The limit is float's even when the operation takes a double, so 1e39 is refused;
        // infinities and NaN pass.
        case ArgKind::number: ok = arg.is_bool() || (arg.is_number() && fits<float>(arg.number())); break;
        case ArgKind::boolean: ok = arg.is_number() || arg.is_bool(); break;
        case ArgKind::text: ok = arg.is_text(); break;
        case ArgKind::object: ok = arg.is_none() || arg.is_object() || arg.is_component(); break;
    }
    if (!ok) {
        if (why)
            *why = c.class_name() + "." + std::string(op) + " takes " + arg_kind_name(info->arg) +
                   (info->arg == ArgKind::integer ? " " + FieldTraits<int>::range() : std::string()) + ", got " +
                   (arg.is_number() ? to_display(arg) : arg.kind_name());
        return false;
    }
    // With an engine running, the call goes through guarded() along with the component and
    // operation name. Without one it is made directly, and an exception reaches the caller.
    if (Engine* e = engine_if_running()) {
        e->guarded(&c, info->name.c_str(), [&] { info->call(c, arg); });
    } else {
        info->call(c, arg);
    }
    return true;
}

}  // namespace tf

// ---------------------------------------------------------------- records

namespace tf {

namespace {
std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>>& records() {
    static std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> r;
    return r;
}

std::string field_names(const RecordInfo& info) {
    std::string s;
    for (const auto& f : info.fields) s += (s.empty() ? "" : ", ") + f.name;
    return s;
}
}  // namespace

RecordInfo& record_entry(std::type_index type) {
    // operator[] leaves an empty slot for a new type, filled on the next line. record_info() uses
    // find() instead, so asking about an undeclared type does not make it look declared.
    auto& slot = records()[type];
    if (!slot) slot = std::make_unique<RecordInfo>();
    return *slot;
}

const RecordInfo* record_info(std::type_index type) {
    auto it = records().find(type);
    return it == records().end() ? nullptr : it->second.get();
}

const RecordFieldInfo* RecordInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

void read_record(const RecordInfo* info, const char* type_name, void* out, const json& j, LoadContext& ctx,
                 const std::string& ptr) {
    if (!info) ctx.fail(ptr, std::string("the field's type ") + type_name + " is not a declared record (TF_RECORD)");
    if (!j.is_object()) ctx.fail(ptr, "expected a " + info->name + " {" + field_names(*info) + "}, got " + json_kind(j));
    // The loop follows the keys in the file, not the declared fields: a field left out keeps the
    // value it already had, and a misspelt key fails the load.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const RecordFieldInfo* f = info->field(it.key());
        if (!f) ctx.fail(ptr + "/" + it.key(), "unknown field of " + info->name + " (expected " + field_names(*info) + ")");
        f->read(out, it.value(), ctx, ptr + "/" + it.key());
    }
}

Value record_value(const RecordInfo* info, const void* in) {
    ValueRecord r;
    if (!info) return Value(std::move(r));
    r.type = info->name;
    for (const auto& f : info->fields) {
        // Names and values are pushed in step, and set_record() pairs them by index.
        r.names.push_back(f.name);
        r.values.push_back(f.get(in));
    }
    return Value(std::move(r));
}

bool set_record(const RecordInfo* info, void* out, const Value& v) {
    const auto* r = std::get_if<ValueRecord>(&v.data);
    if (!info || !r) return false;
    for (std::size_t i = 0; i < r->names.size(); ++i) {
        const RecordFieldInfo* f = info->field(r->names[i]);
        // Fields are written as they are matched, so a false return can leave earlier ones
        // changed. The list trait sets into a copy, which keeps its own list whole in that case.
        if (!f || !f->set(out, r->values[i])) return false;
    }
    return true;
}

void remap_record(const RecordInfo* info, void* r, const RefRemap& m) {
    if (!info) return;
    // Types without handles have a null remap entry, so it must be tested before the call.
    for (const auto& f : info->fields)
        if (f.has_remap()) f.remap(r, m);
}

void label_record(const RecordInfo* info, void* r, const char* label) {
    if (!info) return;
    // Every handle inside the record gets the same label, that of the component field holding it.
    for (const auto& f : info->fields)
        if (f.has_label()) f.label(r, label);
}

}  // namespace tf
