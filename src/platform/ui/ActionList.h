#pragma once
// Actions bound in scene data: what a button's click, a pointer event or an event list runs.
// Scene files write a list of
//   {"target": {"ref": "Path", "component": "Class"}, "operation": "Main_Manue", "argument": "pause"}
// The argument is optional: an int, a float, a bool, a text or an object {"ref": "Path"}. Without
// "component" the first component of the object that has the operation runs it.
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace tf {

struct BoundAction {
    Ref<SceneObject> object;      // the target object
    Ref<Component> component;     // the named component, when "component" was given
    std::string component_class;  // as written, for messages
    std::string operation;
    Value argument;               // none when the action passes none
    bool has_argument = false;

    // The component that runs the operation, or nullptr (with the reason in `why`).
    Component* resolve(std::string* why = nullptr) const;
};

class ActionList {
public:
    std::vector<BoundAction> actions;

    // Runs every action in order. An action whose target is gone or whose operation fails is
    // skipped with a log line; the others still run. `dynamic` is passed to actions that bind no
    // argument of their own (a slider passes its value). Returns the number of actions that ran.
    int invoke(const Value* dynamic = nullptr) const;
    bool empty() const { return actions.empty(); }
    std::size_t size() const { return actions.size(); }

    // Adds an action in code (tests, panels built at run time).
    ActionList& add(Component& target, std::string operation);
    ActionList& add(Component& target, std::string operation, Value argument);
};

template <>
struct FieldTraits<ActionList> {
    static constexpr const char* kind = "actions";
    static void read(ActionList& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const ActionList& a);  // one "Object.Operation(argument)" text per action
    static bool set(ActionList&, const Value&) { return false; }
    static void remap(ActionList& a, const RefRemap& m);
    static void label(ActionList& a, const char* l);
};

}  // namespace tf
