/*
 * Reads lists of actions from scene data and runs them by operation name. Loading has two stages:
 * read checks the shape of each entry at once, then deferred callbacks fill in the targets and
 * check the operation and its argument. Running looks up each target again, because objects can be
 * destroyed after loading. The other field functions show a list as text, redirect its references
 * and label them.
 */
#include "platform/ui/ActionList.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf {

namespace {

// Null when the component's type has no such operation, so the result also serves as a yes/no
// test.
const OpInfo* find_op(const Component& c, const std::string& op) { return c.type().op(op); }

// Whether a JSON argument suits an operation's parameter kind (checked at load, so a wrong binding
// is reported with its file and place rather than failing silently at the first click).
bool argument_fits(ArgKind kind, const json& a) {
    // Integers and booleans stand in for each other, but 1.5 fits a number and not an integer.
    switch (kind) {
        case ArgKind::none: return true;  // extra arguments are ignored, as scene tools allow
        case ArgKind::integer: return a.is_number_integer() || a.is_boolean();
        case ArgKind::number: return a.is_number() || a.is_boolean();
        case ArgKind::boolean: return a.is_boolean() || a.is_number_integer();
        case ArgKind::text: return a.is_string();
        // Only the outer shape is tested here; the reference inside is resolved separately by
        // read.
        case ArgKind::object: return a.is_null() || a.is_object();
    }
    return false;
}

}  // namespace

Component* BoundAction::resolve(std::string* why) const {
    // A component that is still referenced but already destroyed ends the lookup; no other
    // component takes its place.
    if (Component* c = component.get()) return c->destroyed() ? nullptr : c;
    // The search is only for actions that name no class. If a named component is gone, another one
    // that happens to have the same operation must not run instead.
    if (component_class.empty() && object) {
        for (const auto& c : object->components())
            if (!c->destroyed() && find_op(*c, operation)) return c.get();
        if (why) *why = "no component on '" + object->path() + "' has an operation '" + operation + "'";
        return nullptr;
    }
    if (why) *why = "its target no longer exists";
    return nullptr;
}

int ActionList::invoke(const Value* dynamic) const {
    // Copy first: an action may reload the scene or rebind this very list.
    std::vector<BoundAction> todo = actions;
    int ran = 0;
    for (const BoundAction& a : todo) {
        std::string why;
        Component* c = a.resolve(&why);
        if (!c) {
            log::warn("action {}: {}", a.operation, why);
            continue;
        }
        // The action's own argument wins over the caller's value. If a slider passes 0.5, an
        // action bound with 1 gets 1 and one without an argument gets 0.5; with no caller's value
        // it gets the empty argument.
        const Value& arg = a.has_argument || !dynamic ? a.argument : *dynamic;
        if (!call_operation(*c, a.operation, arg, &why)) {
            log::warn("action on '{}': {}", c->object().path(), why);
            continue;
        }
        ++ran;
    }
    return ran;
}

ActionList& ActionList::add(Component& target, std::string operation) {
    BoundAction a;
    a.object = target.object_ptr();
    a.component = &target;
    // Naming the class also stops resolve from falling back to another component once this one is
    // gone. The operation name is not checked here, only when the action runs.
    a.component_class = target.class_name();
    a.operation = std::move(operation);
    actions.push_back(std::move(a));
    return *this;
}

ActionList& ActionList::add(Component& target, std::string operation, Value argument) {
    add(target, std::move(operation));
    // back() is the action that the call above has just appended.
    actions.back().argument = std::move(argument);
    actions.back().has_argument = true;
    return *this;
}

// Replaces the list's contents; null gives an empty list. The code relies on ctx.fail not
// returning, since the lines after each check use the value just tested.
void FieldTraits<ActionList>::read(ActionList& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    out.actions.clear();
    if (j.is_null()) return;
    if (!j.is_array()) ctx.fail(ptr, "expected a list of actions [{\"target\": ..., \"operation\": ...}], got " + json_kind(j));
    // Sized once: the deferred references below keep the addresses of the elements.
    out.actions.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string at = ptr + "/" + std::to_string(i);
        BoundAction* a = &out.actions[i];
        if (!e.is_object()) ctx.fail(at, "expected an action {\"target\": ..., \"operation\": ...}, got " + json_kind(e));
        // Rejecting unknown keys reports a misspelt "argument" instead of dropping it.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "operation" && it.key() != "argument")
                ctx.fail(at + "/" + it.key(), "unknown key in an action (expected target, operation, argument)");
        if (!e.contains("target")) ctx.fail(at, "an action needs a \"target\"");
        if (!e.contains("operation") || !e["operation"].is_string() || e["operation"].get<std::string>().empty())
            ctx.fail(at + "/operation", "an action needs an \"operation\" name (text)");
        a->operation = e["operation"].get<std::string>();

        const json& t = e["target"];
        if (!t.is_object() || !t.contains("ref")) ctx.fail(at + "/target", "expected {\"ref\": \"Path\"} or {\"ref\": \"Path\", \"component\": \"Class\"}");
        json arg = e.contains("argument") ? e["argument"] : json();
        // An explicit null counts as an argument and so blocks the caller's value; leaving the key
        // out lets that value through.
        a->has_argument = e.contains("argument");

        LoadContext* c = &ctx;
        // Runs once the target is known, after this loop step has ended, so the place and the JSON
        // argument are captured by copy. The action and the context are captured as pointers and
        // must still exist then.
        auto check = [c, a, at, arg](Component* comp) {
            const OpInfo* op = find_op(*comp, a->operation);
            if (!op) c->fail(at + "/operation", comp->class_name() + " on '" + comp->object().path() + "' has no operation '" + a->operation + "'");
            if (a->has_argument && !argument_fits(op->arg, arg))
                c->fail(at + "/argument", comp->class_name() + "." + a->operation + " takes " + arg_kind_name(op->arg) +
                                              ", got " + json_kind(arg));
            if (!a->has_argument && op->arg != ArgKind::none && op->arg != ArgKind::object)
                log::debug("action {}.{} binds no argument; it gets the caller's value or 0", comp->class_name(), a->operation);
        };
        if (t.contains("component")) {
            if (!t["component"].is_string()) ctx.fail(at + "/target/component", "expected a component class name (text)");
            a->component_class = t["component"].get<std::string>();
            // The filter accepts every component class, because what matters is the operation,
            // which check tests afterwards.
            ctx.defer_component(
                t, at + "/target", [](Component*) { return true; }, "component",
                [a, check](Component* comp) {
                    a->component = comp;
                    // With no component the object stays empty too, and there is nothing to check.
                    if (comp) {
                        a->object = comp->object_ptr();
                        check(comp);
                    }
                });
        } else {
            ctx.defer_object(t, at + "/target", [a, c, at, check](SceneObject* o) {
                a->object = o;
                if (!o) return;
                // The component found here is used only for checking and is not stored, so resolve
                // searches the object again at each run.
                for (const auto& comp : o->components())
                    if (find_op(*comp, a->operation)) {
                        check(comp.get());
                        return;
                    }
                c->fail(at + "/operation", "no component on '" + o->path() + "' has an operation '" + a->operation + "'");
            });
        }

        if (a->has_argument) {
            // Integers must be tested before numbers in general: is_number is true for 3 as well,
            // which would then be stored as a double.
            if (arg.is_boolean()) a->argument = Value(arg.get<bool>());
            else if (arg.is_number_integer()) a->argument = Value(arg.get<long long>());
            else if (arg.is_number()) a->argument = Value(arg.get<double>());
            else if (arg.is_string()) a->argument = Value(arg.get<std::string>());
            else if (arg.is_null()) a->argument = Value();
            else if (arg.is_object()) {
                // The argument stays empty until the deferred reference is resolved.
                ctx.defer_object(arg, at + "/argument", [a](SceneObject* o) { a->argument = Value(Ref<SceneObject>(o)); });
            } else {
                ctx.fail(at + "/argument", "expected an int, a number, true/false, a text or {\"ref\": \"Path\"}, got " + json_kind(arg));
            }
        }
    }
}

Value FieldTraits<ActionList>::get(const ActionList& l) {
    ValueList out;
    for (const BoundAction& a : l.actions) {
        std::string s = a.object ? a.object->path() : std::string("(gone)");
        if (!a.component_class.empty()) s += ":" + a.component_class;
        // For an object "Hud/Play", class "Menu" and operation "open" without an argument, the
        // text is "Hud/Play:Menu.open()".
        s += "." + a.operation + "(" + (a.has_argument ? to_display(a.argument) : std::string()) + ")";
        out.push_back(Value(s));
    }
    return Value(std::move(out));
}

void FieldTraits<ActionList>::remap(ActionList& l, const RefRemap& m) {
    for (BoundAction& a : l.actions) {
        if (a.object) a.object.reset(m.map(a.object.get()));
        if (a.component) a.component.reset(m.map(a.component.get()));
        // An argument can refer to an object too, and must follow the same mapping as the target.
        // For other argument types get_if gives null and nothing changes.
        if (auto* r = std::get_if<Ref<SceneObject>>(&a.argument.data))
            if (*r) r->reset(m.map(r->get()));
    }
}

void FieldTraits<ActionList>::label(ActionList& l, const char* label) {
    for (BoundAction& a : l.actions) {
        a.object.set_label(label);
        a.component.set_label(label);
    }
}

}  // namespace tf
