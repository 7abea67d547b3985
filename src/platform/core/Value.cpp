/*
 * Reads, prints and compares the variant held by a Value. The accessors do not throw on the wrong
 * kind: they fall back to 0, empty text or nullptr, so callers that must tell a real 0 from a
 * mismatch check the kind first. to_display and values_equal call themselves for the elements of
 * lists and records, and values_equal relies on the accessors to compare numbers, handles and
 * text.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tf {

// A linear search in which the first of any duplicate names wins. It indexes values with the
// position found in names, so the two vectors must stay the same length and in the same order.
const Value* ValueRecord::field(const std::string& name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return &values[i];
    return nullptr;
}

// Reuses the const lookup; casting const away is allowed because this overload runs on a non-const
// record.
Value* ValueRecord::field(const std::string& name) {
    return const_cast<Value*>(static_cast<const ValueRecord*>(this)->field(name));
}

double Value::number() const {
    if (auto* i = std::get_if<long long>(&data)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&data)) return *d;
    if (auto* b = std::get_if<bool>(&data)) return *b ? 1.0 : 0.0;
    return 0.0;
}

// The reference points into this Value, so it lasts only until the value is changed or destroyed.
const std::string& Value::text() const {
    // Static, so that the reference returned for other kinds outlives the call.
    static const std::string empty;
    auto* s = std::get_if<std::string>(&data);
    return s ? *s : empty;
}

SceneObject* Value::object() const {
    if (auto* o = std::get_if<Ref<SceneObject>>(&data)) return o->get();
    if (auto* c = std::get_if<Ref<Component>>(&data)) return c->get() ? c->get()->object_ptr() : nullptr;
    return nullptr;
}

Component* Value::component() const {
    if (auto* c = std::get_if<Ref<Component>>(&data)) return c->get();
    return nullptr;
}

const char* Value::kind_name() const {
    // The cases are positions in Value::Data: adding or moving an alternative there means
    // renumbering here.
    switch (data.index()) {
        case 0: return "nothing";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "text";
        case 5: return "vec2";
        case 6: return "vec3";
        case 7: return "vec4";
        case 8: return "object";
        case 9: return "component";
        case 10: return "list";
        case 11: return "record";
    }
    return "?";
}

namespace {
std::string num(double d) {
    // Whole numbers print without a decimal point, 3.0 as "3". The bound keeps the cast within
    // long long; larger values, infinities and NaN go to the stream, whose six significant digits
    // also hide float noise: 0.1f prints as "0.1".
    if (std::floor(d) == d && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    std::ostringstream s;
    s.precision(6);
    s << d;
    return s.str();
}
}  // namespace

std::string to_display(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(double d) const { return num(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const glm::vec2& a) const { return "(" + num(a.x) + ", " + num(a.y) + ")"; }
        std::string operator()(const glm::vec3& a) const { return "(" + num(a.x) + ", " + num(a.y) + ", " + num(a.z) + ")"; }
        std::string operator()(const glm::vec4& a) const {
            return "(" + num(a.x) + ", " + num(a.y) + ", " + num(a.z) + ", " + num(a.w) + ")";
        }
        // An empty handle prints like a value that holds nothing, in line with values_equal, which
        // treats the two as equal.
        std::string operator()(const Ref<SceneObject>& r) const { return r ? "object '" + r->path() + "'" : "none"; }
        std::string operator()(const Ref<Component>& r) const {
            return r ? r->class_name() + " on '" + r->object().path() + "'" : "none";
        }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            for (std::size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + to_display(l[i]);
            return s + "]";
        }
        std::string operator()(const ValueRecord& r) const {
            std::string s = "{";
            for (std::size_t i = 0; i < r.names.size(); ++i) s += (i ? ", " : "") + r.names[i] + ": " + to_display(r.values[i]);
            return s + "}";
        }
    };
    // The visit picks the overload for the alternative held, and an alternative that no overload
    // accepts does not compile.
    return std::visit(V{}, v.data);
}

bool values_equal(const Value& a, const Value& b) {
    // The tolerance scales with b once its size passes 1: against 1000 a difference of 0.001 still
    // counts as equal, against 0.5 only 0.000001 does.
    if ((a.is_number() || a.is_bool()) && (b.is_number() || b.is_bool())) {
        // true == 1 and false == 0: fields of either kind compare with literals.
        return std::abs(a.number() - b.number()) <= 1e-6 * std::max(1.0, std::abs(b.number()));
    }
    // An empty handle equals "none".
    bool a_handle = a.is_object() || a.is_component(), b_handle = b.is_object() || b.is_component();
    if ((a_handle && b.is_none()) || (b_handle && a.is_none())) {
        return (a_handle ? a.object() : b.object()) == nullptr;
    }
    // Targets are compared, so two empty handles are equal. An object and a component on it are
    // not: they fall through to the index check below.
    if (a.is_object() && b.is_object()) return a.object() == b.object();
    if (a.is_component() && b.is_component()) return a.component() == b.component();
    if (a.is_list() && b.is_list()) {
        const auto& x = std::get<ValueList>(a.data);
        const auto& y = std::get<ValueList>(b.data);
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!values_equal(x[i], y[i])) return false;
        return true;
    }
    if (a.is_record() && b.is_record()) {
        const auto& x = std::get<ValueRecord>(a.data);
        const auto& y = std::get<ValueRecord>(b.data);
        // Names must match in order as well as in content; the record's type is not compared.
        if (x.names != y.names) return false;
        for (std::size_t i = 0; i < x.values.size(); ++i)
            if (!values_equal(x.values[i], y.values[i])) return false;
        return true;
    }
    if (a.is_text() && b.is_text()) return a.text() == b.text();
    // Must come before the vector cases: once the kinds are known to match, std::get on b cannot
    // throw.
    if (a.data.index() != b.data.index()) return false;
    // Each component may differ by up to 0.0001, whatever its size.
    if (auto* v = std::get_if<glm::vec2>(&a.data)) return glm::all(glm::lessThanEqual(glm::abs(*v - std::get<glm::vec2>(b.data)), glm::vec2(1e-4f)));
    if (auto* v = std::get_if<glm::vec3>(&a.data)) return glm::all(glm::lessThanEqual(glm::abs(*v - std::get<glm::vec3>(b.data)), glm::vec3(1e-4f)));
    if (auto* v = std::get_if<glm::vec4>(&a.data)) return glm::all(glm::lessThanEqual(glm::abs(*v - std::get<glm::vec4>(b.data)), glm::vec4(1e-4f)));
    return a.is_none() && b.is_none();
}

}  // namespace tf
