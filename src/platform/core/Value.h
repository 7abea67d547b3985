#pragma once
// A dynamically typed value: what the type registry reads from and writes to component fields, and
// what scenario scripts, bindings and the inspector pass around.
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"

namespace tf {

struct Value;
using ValueList = std::vector<Value>;

// A plain record's fields by name, in their registered order (a list element of a record field).
struct ValueRecord {
    std::string type;
    std::vector<std::string> names;
    ValueList values;
    const Value* field(const std::string& name) const;
    Value* field(const std::string& name);
};

struct Value {
    using Data = std::variant<std::monostate, bool, long long, double, std::string, glm::vec2, glm::vec3, glm::vec4,
                              Ref<SceneObject>, Ref<Component>, ValueList, ValueRecord>;
    Data data;

    Value() = default;
    Value(bool b) : data(b) {}
    Value(int i) : data(static_cast<long long>(i)) {}
    Value(long long i) : data(i) {}
    Value(float f) : data(static_cast<double>(f)) {}
    Value(double d) : data(d) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(glm::vec2 v) : data(v) {}
    Value(glm::vec3 v) : data(v) {}
    Value(glm::vec4 v) : data(v) {}
    Value(Ref<SceneObject> r) : data(std::move(r)) {}
    Value(Ref<Component> r) : data(std::move(r)) {}
    Value(ValueList l) : data(std::move(l)) {}
    Value(ValueRecord r) : data(std::move(r)) {}

    bool is_none() const { return std::holds_alternative<std::monostate>(data); }
    bool is_number() const { return std::holds_alternative<long long>(data) || std::holds_alternative<double>(data); }
    bool is_text() const { return std::holds_alternative<std::string>(data); }
    bool is_bool() const { return std::holds_alternative<bool>(data); }
    bool is_object() const { return std::holds_alternative<Ref<SceneObject>>(data); }
    bool is_component() const { return std::holds_alternative<Ref<Component>>(data); }
    bool is_list() const { return std::holds_alternative<ValueList>(data); }
    bool is_record() const { return std::holds_alternative<ValueRecord>(data); }

    double number() const;  // bools count as 0/1; anything else 0
    const std::string& text() const;
    SceneObject* object() const;     // an object, or a component's object
    Component* component() const;

    // "text", "int", "bool", ...: used in error messages.
    const char* kind_name() const;
};

// Human-readable form used in scenario failure messages and the inspector.
std::string to_display(const Value& v);

// Equality as scripts see it: numbers compare by value (int 3 == float 3.0), handles by target.
bool values_equal(const Value& a, const Value& b);

}  // namespace tf
