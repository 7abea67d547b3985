/*
 * Runs text scripts that drive a headless game and check its state, one command per line. run_text
 * splits a line into tokens, looks the first one up in a process-wide command table and calls it
 * with the rest; a command reports trouble by throwing ScenarioFailure, which ends the script.
 * References such as `Shop.items[2].price` are parsed into a head value and a list of steps, which
 * conditions, `set` and `call` then follow to a Value. ScenarioContext carries the app, its
 * options and the logged error lines from one command to the next, and most commands need a
 * `start` before them. Statics, the log and the error watch belong to the process, so scripts must
 * run one after another.
 */
#include "platform/app/Scenario.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/PreferenceStore.h"
#include "platform/app/Numbers.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Static.h"

namespace tf {
namespace {

// A function-local static is built on first use, so register_command can be called from another
// file's static initialiser and still find a constructed map.
std::map<std::string, ScenarioRunner::Command>& commands() {
    static std::map<std::string, ScenarioRunner::Command> c;
    return c;
}
// Built on first use like the command table. evaluate_subject looks here only after its own heads,
// so a registered subject called `log` or `pref` would not be reached.
std::map<std::string, ScenarioRunner::Subject>& subjects() {
    static std::map<std::string, ScenarioRunner::Subject> s;
    return s;
}

// Being noreturn lets functions that return a value end in a call to it. The exception is not
// always the end of the script: `exists` turns it into false and `until` tries again on the next
// frame.
[[noreturn]] void fail(const std::string& msg) { throw ScenarioFailure(msg); }

// The cast matters because isalnum is undefined for a negative char, which a byte of 0x80 or more
// can be.
bool is_ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The value an absent preference key reads as in conditions.
const std::string absent_marker = "\x01" "absent";

// The order of the tests fixes the type: quoted text comes first so that "5" in quotes stays text,
// and the integer test comes before the floating one so that 5 becomes an integer and 5.0 a
// double. When nothing matches, *ok is false and right_value goes on to read the token as a
// reference.
Value parse_literal(const std::string& tok, bool* ok) {
    *ok = true;
    if (tok.size() >= 2 && tok.front() == '"' && tok.back() == '"') return Value(ScenarioContext::unquote(tok));
    if (tok == "true") return Value(true);
    if (tok == "false") return Value(false);
    if (tok == "none" || tok == "null") return Value();
    if (tok == "absent") return Value(absent_marker);
    char* end = nullptr;
    long long i = std::strtoll(tok.c_str(), &end, 10);
    // Only a token that was used up to its end is a number. For 1.5, strtoll stops at the dot and
    // strtod takes over; 12abc fails both. An empty token also leaves end at the terminator, hence
    // the separate test for it.
    if (!tok.empty() && end && *end == '\0') return Value(i);
    double d = std::strtod(tok.c_str(), &end);
    if (!tok.empty() && end && *end == '\0') return Value(d);
    // `(1,2,3)` becomes parts 1, 2, 3 and so a vec3. It has to be written without spaces, because
    // the tokenizer would split it there. One part, or more than four, falls through to "not a
    // literal".
    if (tok.size() > 2 && tok.front() == '(' && tok.back() == ')') {
        std::vector<float> parts;
        std::stringstream ss(tok.substr(1, tok.size() - 2));
        std::string p;
        while (std::getline(ss, p, ',')) parts.push_back(std::strtof(p.c_str(), nullptr));
        if (parts.size() == 2) return Value(glm::vec2(parts[0], parts[1]));
        if (parts.size() == 3) return Value(glm::vec3(parts[0], parts[1], parts[2]));
        if (parts.size() == 4) return Value(glm::vec4(parts[0], parts[1], parts[2], parts[3]));
    }
    *ok = false;
    return Value();
}

// Keeps the internal marker out of failure messages and `print`, which show the word a script
// would write for it.
std::string display(const Value& v) {
    if (v.is_text() && v.text() == absent_marker) return "absent";
    return to_display(v);
}

// As values_equal, and an object also equals the text of its path ("Canvas/HUD").
bool same_value(const Value& a, const Value& b) {
    // A reference whose object is gone or was never set gives a null object() and equals no text.
    // Scripts need this rule because a quoted path on the right of an operator is parsed as text,
    // not as an object.
    if (a.is_object() && b.is_text()) return a.object() && a.object()->path() == b.text();
    // The swapped call lands in the test above, so the recursion goes one level deep.
    if (b.is_object() && a.is_text()) return same_value(b, a);
    return values_equal(a, b);
}

// Absence is settled before anything else. An absent key can only be tested with == and !=; each
// other operator gives false instead of failing, so `pref lives < 3` is false when the key is not
// there. `!contains` is false then too, since this part returns before the negation below.
bool compare(const Value& a, const std::string& op, const Value& b) {
    bool a_absent = a.is_text() && a.text() == absent_marker;
    bool b_absent = b.is_text() && b.text() == absent_marker;
    if (a_absent || b_absent) {
        bool same = a_absent && b_absent;
        if (op == "==") return same;
        if (op == "!=") return !same;
        return false;
    }
    if (op == "==") return same_value(a, b);
    if (op == "!=") return !same_value(a, b);
    // Negates the whole result, so a left side that is neither text nor a list, for which
    // `contains` gives false, satisfies `!contains`.
    if (op == "!contains") return !compare(a, "contains", b);
    if (op == "contains") {
        if (a.is_text()) return a.text().find(b.is_text() ? b.text() : display(b)) != std::string::npos;
        if (a.is_list()) {
            // An element matches when it equals the right side or, if both are text, when it
            // contains it. The second rule is what lets `log contains "lost"` find a longer line.
            for (const Value& e : std::get<ValueList>(a.data)) {
                if (values_equal(e, b)) return true;
                if (e.is_text() && b.is_text() && e.text().find(b.text()) != std::string::npos) return true;
            }
        }
        return false;
    }
    // Ordering text or an object is a mistake in the script and fails it, where a plain false
    // could pass for an ordinary result. The later number() calls rely on this test.
    if (!(a.is_number() || a.is_bool()) || !(b.is_number() || b.is_bool()))
        fail("'" + op + "' compares numbers; got " + display(a) + " and " + display(b));
    double x = a.number(), y = b.number();
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    fail("unknown comparison '" + op + "'");
}

// split_condition cuts at the first token that passes this test. A quoted "contains" still has its
// quotes at that point and so is not taken for the operator.
bool is_operator(const std::string& t) {
    return t == "==" || t == "!=" || t == "<" || t == "<=" || t == ">" || t == ">=" || t == "contains" || t == "!contains";
}

// Follows ".name" and "[i]" steps from a value.
Value step(const Value& cur, const std::string& name, const std::string& whole) {
    // The order of lookup decides which name wins: a declared field hides the built-in `enabled`
    // and `object`, and these hide a sibling component of the same name.
    if (Component* c = cur.component()) {
        if (const FieldInfo* f = c->type().field(name)) return f->get(*c);
        if (name == "enabled") return Value(c->enabled());
        if (name == "object") return Value(Ref<SceneObject>(c->object_ptr()));
        if (Component* other = c->object().find_component(name)) return Value(Ref<Component>(other));
        fail("'" + whole + "': " + c->class_name() + " has no field '" + name + "'");
    }
    // Reached when the value is a component reference but component() gave null, so it has to stay
    // after the live case.
    if (cur.is_component()) fail("'" + whole + "': the component before '." + name + "' no longer exists");
    if (cur.is_object()) {
        SceneObject* o = cur.object();
        if (!o) fail("'" + whole + "': the object before '." + name + "' no longer exists (or was never set)");
        // A component on the object wins over the built-in properties, and these win over a child.
        // A child called `tag` therefore cannot be reached by a step, only by its quoted path.
        if (Component* c = o->find_component(name)) return Value(Ref<Component>(c));
        if (name == "name") return Value(o->name);
        if (name == "tag") return Value(o->tag);
        if (name == "layer") return Value(o->layer());
        if (name == "active") return Value(o->active_in_scene());
        if (name == "active_self") return Value(o->active_self());
        if (name == "position") return Value(o->position());
        if (name == "local_position") return Value(o->local_position);
        if (name == "rotation") return Value(o->euler_angles());
        if (name == "scale") return Value(o->local_scale);
        if (name == "child_count") return Value(static_cast<long long>(o->child_count()));
        if (SceneObject* ch = o->find_child(name)) return Value(Ref<SceneObject>(ch));
        fail("'" + whole + "': object '" + o->path() + "' has no component, property or child '" + name + "'");
    }
    if (const auto* r = std::get_if<ValueRecord>(&cur.data)) {
        if (const Value* v = r->field(name)) return *v;
        fail("'" + whole + "': a " + r->type + " has no field '" + name + "'");
    }
    if (cur.is_list()) {
        if (name == "count" || name == "length") return Value(static_cast<long long>(std::get<ValueList>(cur.data).size()));
        fail("'" + whole + "': a list has only .count");
    }
    // The bound is tested before the vector is read: `.z` on a vec2 asks for index 2 with n = 2
    // and fails. The last line can take the vec4 without a test because the lambda is called only
    // when n is 2, 3 or 4, and the other two are handled above it.
    auto comp = [&](int i, int n) -> Value {
        if (i >= n) fail("'" + whole + "': no component '" + name + "'");
        if (auto* v2 = std::get_if<glm::vec2>(&cur.data)) return Value(static_cast<double>((*v2)[i]));
        if (auto* v3 = std::get_if<glm::vec3>(&cur.data)) return Value(static_cast<double>((*v3)[i]));
        return Value(static_cast<double>(std::get<glm::vec4>(cur.data)[i]));
    };
    // Zero means "not a vector" and leads to the general failure at the end.
    int n = std::holds_alternative<glm::vec2>(cur.data) ? 2 : std::holds_alternative<glm::vec3>(cur.data) ? 3
                                                      : std::holds_alternative<glm::vec4>(cur.data) ? 4 : 0;
    if (n) {
        if (name == "x" || name == "r") return comp(0, n);
        if (name == "y" || name == "g") return comp(1, n);
        if (name == "z" || name == "b") return comp(2, n);
        if (name == "w" || name == "a") return comp(3, n);
    }
    fail("'" + whole + "': cannot take '." + name + "' of " + display(cur));
}

Value index(const Value& cur, long long i, const std::string& whole) {
    if (!cur.is_list()) fail("'" + whole + "': [" + std::to_string(i) + "] on something that is not a list: " + display(cur));
    const auto& l = std::get<ValueList>(cur.data);
    // Negative indexes do not count from the end; -1 fails just as an index equal to the size
    // does. The comparison is signed so that a negative i is not turned into a huge unsigned
    // number.
    if (i < 0 || i >= static_cast<long long>(l.size()))
        fail("'" + whole + "': index " + std::to_string(i) + " is outside the list (it has " + std::to_string(l.size()) + ")");
    return l[static_cast<std::size_t>(i)];
}

// The head is already looked up in the running game, while the steps are still text. Keeping them
// apart lets resolve_owner stop one step short and lets set_inside_field see which step crosses a
// component.
struct ParsedRef {
    Value head;
    std::vector<std::pair<bool, std::string>> steps;  // (is_index, name or number)
};

// "Class.name" at the start of a reference names a process-wide static when one is declared under
// that name, whether or not a component of the class is loaded. Moves `pos` past it.
StaticField* leading_static(const std::string& ref, std::size_t& pos) {
    std::size_t n = 0;
    while (n < ref.size() && is_ident_char(ref[n])) ++n;
    if (n == 0 || n >= ref.size() || ref[n] != '.') return nullptr;
    ++n;
    while (n < ref.size() && is_ident_char(ref[n])) ++n;
    // The lookup uses exactly two names. For `Game.score.x` it asks for `Game.score` and leaves
    // pos at `.x`, which parse_ref then reads as an ordinary step. On a miss pos is unchanged, so
    // the caller can parse the reference from its start.
    StaticField* f = find_static_field(std::string_view(ref).substr(0, n));
    if (f) pos = n;
    return f;
}

// A reference starts in one of three ways: a static `Class.name`, a quoted object path with an
// optional `:Component`, or a class name with an optional `@N`. For example
// `"Canvas/HUD":Label.text` gives the Label component as head and one step, `text`. Statics are
// tried first and do not ask the context for its engine.
ParsedRef parse_ref(ScenarioContext& ctx, const std::string& ref) {
    ParsedRef out;
    std::size_t pos = 0;
    if (StaticField* f = leading_static(ref, pos)) {
        if (!f->static_readable()) fail("'" + f->static_name() + "' is a static that scripts cannot read");
        out.head = f->static_get();
    } else if (!ref.empty() && ref[0] == '"') {
        Engine& e = ctx.engine();
        std::size_t close = ref.find('"', 1);
        if (close == std::string::npos) fail("'" + ref + "': unclosed quote");
        std::string path = ref.substr(1, close - 1);
        SceneObject* o = e.find_object(path);
        if (!o) fail("no object at '" + path + "' in the loaded scenes");
        out.head = Value(Ref<SceneObject>(o));
        pos = close + 1;
        if (pos < ref.size() && ref[pos] == ':') {
            // Steps over the colon, so that s marks the first character of the component's name.
            std::size_t s = ++pos;
            while (pos < ref.size() && is_ident_char(ref[pos])) ++pos;
            std::string cls = ref.substr(s, pos - s);
            Component* c = o->find_component(cls);
            if (!c) fail("object '" + path + "' has no component " + cls);
            out.head = Value(Ref<Component>(c));
        }
    } else {
        Engine& e = ctx.engine();
        std::size_t s = pos;
        while (pos < ref.size() && is_ident_char(ref[pos])) ++pos;
        std::string cls = ref.substr(s, pos - s);
        if (cls.empty()) fail("'" + ref + "' is not a reference");
        // `Class@2` is the second instance; `#` would start a comment and `[i]` is a list step.
        int nth = 1;
        if (pos < ref.size() && ref[pos] == '@') {
            std::size_t d = ++pos;
            while (pos < ref.size() && std::isdigit(static_cast<unsigned char>(ref[pos]))) ++pos;
            std::string digits = ref.substr(d, pos - d);
            // A missing number or one of more than six digits becomes 0, which the next line
            // rejects. The limit on digits also keeps atoi within the range of int.
            nth = digits.empty() || digits.size() > 6 ? 0 : std::atoi(digits.c_str());
            if (nth < 1) fail("'" + ref + "': '@' takes an instance number from 1 (" + cls + "@2 is the second)");
        }
        // Checking the class by itself separates a misspelt name from a real class that has no
        // instance right now, and the two get different messages.
        const TypeInfo* type = TypeRegistry::get().find(cls);
        if (!type) fail("'" + cls + "' is not a component class");
        Component* found = nullptr;
        int seen = 0;
        e.for_each_component([&](Component& c) {
            // Derived classes count as instances as well. With nth = 2 the first match makes seen
            // 1 and the second makes it 2 and is kept; once found is set, the short circuit stops
            // the counting. Numbers follow the engine's visiting order, so they can shift when
            // components come or go.
            if (!found && c.type().is_a(*type) && ++seen == nth) found = &c;
        });
        if (!found) fail("no living " + cls + (nth > 1 ? "@" + std::to_string(nth) : std::string()) + " in the loaded scenes");
        out.head = Value(Ref<Component>(found));
    }
    // Each branch moves pos forward or fails, so the loop ends. `Shop.items[2].price` yields the
    // steps items, index 2 and price; anything but '.' or '[' at the start of a step is an error.
    while (pos < ref.size()) {
        if (ref[pos] == '.') {
            std::size_t s = ++pos;
            while (pos < ref.size() && is_ident_char(ref[pos])) ++pos;
            if (pos == s) fail("'" + ref + "': a name must follow '.'");
            out.steps.push_back({false, ref.substr(s, pos - s)});
        } else if (ref[pos] == '[') {
            std::size_t close = ref.find(']', pos);
            if (close == std::string::npos) fail("'" + ref + "': unclosed '['");
            out.steps.push_back({true, ref.substr(pos + 1, close - pos - 1)});
            pos = close + 1;
        } else {
            fail("'" + ref + "': unexpected '" + std::string(1, ref[pos]) + "'");
        }
    }
    return out;
}

// The count is separate from the vector so that a caller can leave out the last step. Nothing is
// written on the way: a change inside a list or record reaches its component only through
// set_inside_field.
Value follow(const Value& head, const std::vector<std::pair<bool, std::string>>& steps, std::size_t count, const std::string& whole) {
    Value cur = head;
    for (std::size_t i = 0; i < count; ++i) {
        if (steps[i].first) cur = index(cur, std::atoll(steps[i].second.c_str()), whole);
        else cur = step(cur, steps[i].second, whole);
    }
    return cur;
}

// Writes `v` at steps[from..] inside a field's value (list elements, record fields).
void assign_inside(Value& node, const std::vector<std::pair<bool, std::string>>& steps, std::size_t from, const Value& v,
                   const std::string& whole) {
    // The path is used up, so this node is the place to change. It may be a list element, a
    // record's field or the whole value.
    if (from == steps.size()) {
        node = v;
        return;
    }
    const auto& [is_index, name] = steps[from];
    if (is_index) {
        auto* l = std::get_if<ValueList>(&node.data);
        long long i = std::atoll(name.c_str());
        if (!l) fail("'" + whole + "': [" + name + "] on something that is not a list: " + display(node));
        // Lists do not grow through an assignment: an index equal to the size fails.
        if (i < 0 || i >= static_cast<long long>(l->size()))
            fail("'" + whole + "': index " + name + " is outside the list (it has " + std::to_string(l->size()) + ")");
        assign_inside((*l)[static_cast<std::size_t>(i)], steps, from + 1, v, whole);
        return;
    }
    auto* r = std::get_if<ValueRecord>(&node.data);
    // A field the record does not have is an error and is not added.
    Value* f = r ? r->field(name) : nullptr;
    if (!f) fail("'" + whole + "': cannot set '." + name + "' of " + display(node));
    assign_inside(*f, steps, from + 1, v, whole);
}

// `set Comp.list[2].price 5`: the nearest component field on the path is read whole, changed at
// the place and written back, so records inside lists are set through their component.
void set_inside_field(ScenarioContext& ctx, const std::string& ref, const Value& v) {
    // Parses the reference again because the caller has only the resolved owner, and writing needs
    // every step from the component down.
    ParsedRef p = parse_ref(ctx, ref);
    Value cur = p.head;
    Component* comp = nullptr;
    const FieldInfo* field = nullptr;
    std::size_t after = 0;
    // Each component field met on the way replaces the one before, so the last one is written. For
    // `Shop.items[2].price` step 0 is the field `items`, after becomes 1, and the assignment
    // starts at [2]. The walk goes through the final step too, so a path that does not exist fails
    // before anything is written.
    for (std::size_t i = 0; i < p.steps.size(); ++i) {
        if (Component* c = cur.component(); c && !p.steps[i].first) {
            if (const FieldInfo* f = c->type().field(p.steps[i].second)) {
                comp = c;
                field = f;
                after = i + 1;
            }
        }
        cur = follow(cur, {p.steps[i]}, 1, ref);
    }
    // Happens when no component field is on the path, as with the x of an object's built-in
    // position.
    if (!field) fail("'" + ref + "': nothing to set");
    Value whole = field->get(*comp);
    assign_inside(whole, p.steps, after, v, ref);
    if (!field->set(*comp, whole)) fail("'" + ref + "': " + comp->class_name() + "." + field->name + " cannot take " + display(v));
}

// The first token selects a built-in head, then a registered subject, and only a single token that
// is neither is read as a reference. Built-in heads therefore win over everything else with the
// same name.
Value evaluate_subject(ScenarioContext& ctx, const std::vector<std::string>& left) {
    if (left.empty()) fail("a condition needs something to test");
    const std::string& head = left[0];
    std::vector<std::string> rest(left.begin() + 1, left.end());
    // Checks the number of arguments at the point of use, so each head that takes an argument
    // needs just one call.
    auto one = [&](const char* what) -> const std::string& {
        if (rest.size() != 1) fail(std::string("'") + head + "' takes one " + what);
        return rest[0];
    };
    if (head == "pref") {
        std::string key = ScenarioContext::unquote(one("key"));
        PreferenceStore& p = ctx.running_app().prefs();
        if (!p.has_key(key)) return Value(absent_marker);
        // The entries are searched because the stored type is needed: an integer is widened to the
        // type an integer literal has, and text stays text.
        for (const auto& [k, v] : p.entries())
            if (k == key) {
                if (auto* i = std::get_if<std::int32_t>(&v)) return Value(static_cast<long long>(*i));
                return Value(std::get<std::string>(v));
            }
        return Value(absent_marker);
    }
    if (head == "timescale") return Value(static_cast<double>(ctx.engine().time.time_scale));
    if (head == "scene") return Value(ctx.engine().active_scene_name());
    if (head == "clock") return Value(ctx.engine().time.clock);
    if (head == "frame") return Value(static_cast<long long>(ctx.engine().time.frame));
    // Copies all log lines on each evaluation, and `until log contains ...` does so once per
    // frame. The list holds what was logged since run_text cleared the log.
    if (head == "log") {
        ValueList l;
        for (const auto& line : log::lines()) l.push_back(Value(std::string(line)));
        return Value(std::move(l));
    }
    if (head == "active" || head == "enabled" || head == "tag" || head == "layer" || head == "exists") {
        const std::string& ref = one("reference");
        if (head == "exists") {
            // Failing to resolve is the answer here, not an error. This covers a class name that
            // is not registered as well as an object that is not loaded, so a typing mistake also
            // reads as false.
            try {
                Value v = ctx.resolve(ref);
                return Value(v.object() != nullptr);
            } catch (const ScenarioFailure&) {
                return Value(false);
            }
        }
        Value v = ctx.resolve(ref);
        if (head == "enabled") {
            Component* c = v.component();
            if (!c) fail("'enabled " + ref + "' needs a component, got " + display(v));
            return Value(c->enabled());
        }
        SceneObject* o = v.object();
        if (!o) fail("'" + head + " " + ref + "': " + display(v) + " is not an object");
        if (head == "active") return Value(o->active_in_scene());
        if (head == "tag") return Value(o->tag);
        return Value(o->layer());
    }
    // The subject receives the tokens after its name and has to check their number itself.
    if (auto it = subjects().find(head); it != subjects().end()) return it->second(ctx, rest);
    // Several words with an unknown first one cannot be a reference, since a reference is a single
    // token.
    if (!rest.empty()) fail("unknown subject '" + head + "'");
    return ctx.resolve(head);
}

// Splits "LEFT... OP RIGHT [extra...]".
struct Condition {
    std::vector<std::string> left;
    std::string op;
    std::string right;
    // Tokens after the right side. `expect` refuses them, while `until` reads one as its time
    // limit.
    std::vector<std::string> extra;
};

// `pref lives >= 3 10` gives left {pref, lives}, op >=, right 3 and extra {10}. The right side is
// one token, so text with spaces has to be quoted. An empty left side passes here and is refused
// by evaluate_subject.
Condition split_condition(const std::vector<std::string>& t) {
    Condition c;
    std::size_t i = 0;
    while (i < t.size() && !is_operator(t[i])) c.left.push_back(t[i++]);
    if (i == t.size()) fail("a condition needs one of == != < <= > >= contains !contains");
    c.op = t[i++];
    if (i == t.size()) fail("nothing to compare with after '" + c.op + "'");
    c.right = t[i++];
    while (i < t.size()) c.extra.push_back(t[i++]);
    return c;
}

// Trying a reference after the literals lets a condition compare two live values. Words such as
// `none` and `absent` are literals first and so cannot name a class here.
Value right_value(ScenarioContext& ctx, const std::string& tok) {
    bool ok = false;
    Value v = parse_literal(tok, &ok);
    if (ok) return v;
    return ctx.resolve(tok);
}

bool holds(ScenarioContext& ctx, const Condition& c, std::string* actual) {
    Value left = evaluate_subject(ctx, c.left);
    Value right = right_value(ctx, c.right);
    // Filled in before the comparison, so the caller has the current value even when compare
    // throws.
    if (actual) *actual = display(left);
    return compare(left, c.op, right);
}

// A holding `log contains "TEXT"` has seen every error line so far that contains TEXT.
void account_for_errors(ScenarioContext& ctx, const Condition& c) {
    // Other tests on the log, such as `!contains` or a comparison of its count, leave the error
    // lines unaccounted.
    if (c.left.size() != 1 || c.left[0] != "log" || c.op != "contains") return;
    Value v = right_value(ctx, c.right);
    std::string text = v.is_text() ? v.text() : display(v);
    // Marks only lines logged up to now. An error with the same text that comes later needs
    // another `expect`.
    for (auto& e : ctx.errors)
        if (e.line.find(text) != std::string::npos) e.accounted = true;
}

std::string join(const std::vector<std::string>& t, std::size_t from = 0) {
    std::string s;
    for (std::size_t i = from; i < t.size(); ++i) s += (i > from ? " " : "") + t[i];
    return s;
}

// Counts the arguments without the command's name; equal bounds demand an exact number.
void need(const std::vector<std::string>& a, std::size_t lo, std::size_t hi, const char* usage) {
    if (a.size() < lo || a.size() > hi) fail(std::string("usage: ") + usage);
}

// A step runs at most this many frames (46 hours at 60 fps): a count beyond is a mistake, and one
// beyond what the frame counter holds would wrap around, run nothing and pass.
constexpr double kMaxStepFrames = 1e7;

double number_arg(const std::string& tok, const char* what, double lo, double hi, bool whole = false) {
    const auto d = parse_number(tok, lo, hi, whole);
    if (!d) fail(std::string(what) + " must be " + number_range(lo, hi, whole) + ", got '" + tok + "'");
    return *d;
}

double seconds_arg(const ScenarioContext& ctx, const std::string& tok, const char* what) {
    // The limit keeps the converted frame count under the cap: at 60 fps it is floor(10000000 /
    // 60) = 166666 seconds, which is 9999960 frames.
    return number_arg(tok, what, 0, std::floor(kMaxStepFrames / ctx.options.fps));
}

void start_app(ScenarioContext& ctx, const std::string& scene) {
    // Works on a copy, so the scene chosen for this start does not stay in the options;
    // start_scene is what remembers it for `restart` and `crash`.
    AppOptions o = ctx.options;
    o.scene = scene;
    ctx.app = std::make_unique<App>(o);
    std::string why;
    if (!ctx.app->start(&why)) {
        // Drops the app that failed to start, so that run_text does not shut it down at the end.
        ctx.app.reset();
        fail("the app did not start: " + why);
    }
    ctx.run_frames(1);  // the scene's first frame
}

void builtin_commands() {
    // Every runner's constructor comes through here. Without the guard, a second runner would put
    // the built-in commands back over ones registered under the same name since the first.
    static bool done = false;
    if (done) return;
    done = true;
    auto& c = commands();
    c["assets"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "assets PATH");
        // start_app copies the options when it builds the app, so a directory set later would not
        // reach the running one.
        if (ctx.app) fail("'assets' must come before 'start'");
        std::filesystem::path p = ScenarioContext::unquote(a[0]);
        // A relative path counts from the script's own directory, so the result does not depend on
        // where the runner was launched.
        ctx.options.assets_dir = p.is_absolute() ? p : ctx.script_dir / p;
    };
    c["seed"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "seed N");
        // The upper bound is the largest 32-bit unsigned number, so the cast cannot wrap. The seed
        // goes into the options and takes effect at the next start.
        ctx.options.seed = static_cast<std::uint32_t>(number_arg(a[0], "the seed", 0, 4294967295.0, true));
    };
    c["allow"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        if (a.size() != 1 || a[0] != "errors") fail("usage: allow errors");
        if (ctx.app) fail("'allow errors' must come before 'start'");
        // Lifts only the check of error lines at the end of the script; a command that fails still
        // fails it.
        ctx.allow_errors = true;
    };
    c["dev"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 0, 0, "dev");
        ctx.options.dev = true;
    };
    c["start"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 0, 1, "start [SCENE]");
        // A second `start` ends the app but does not reset statics, and it may name another scene.
        // `restart` resets them and reuses the earlier scene.
        if (ctx.app) ctx.app->shutdown();
        ctx.start_scene = a.empty() ? "" : ScenarioContext::unquote(a[0]);
        start_app(ctx, ctx.start_scene);
    };
    c["restart"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 0, 0, "restart");
        // The order imitates a new process: the app is shut down and destroyed before the statics
        // are reset, so no component sees them change under it. The data directory in the options
        // stays the same, so what was written there is found again.
        ctx.running_app().shutdown();
        ctx.app.reset();
        reset_statics();
        start_app(ctx, ctx.start_scene);
    };
    c["crash"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 0, 0, "crash");
        // Differs from `restart` only in calling crash() where that calls shutdown().
        ctx.running_app().crash();
        ctx.app.reset();
        reset_statics();
        start_app(ctx, ctx.start_scene);
    };
    c["load"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "load SCENE");
        std::string name = ScenarioContext::unquote(a[0]);
        Engine& e = ctx.engine();
        // The counter tells whether a load took place. Comparing scene names would not do, because
        // reloading the active scene leaves the name as it was.
        auto before = e.scenes_loaded();
        if (!e.load_scene(name)) fail("scene '" + name + "' is not in the build list");
        ctx.run_frames(1);  // the load happens at the end of this frame
        if (e.scenes_loaded() == before) fail("scene '" + name + "' did not load (see the log)");
        ctx.run_frames(1);  // its first frame
    };
    c["frames"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "frames N");
        ctx.run_frames(static_cast<long long>(number_arg(a[0], "the frame count", 0, kMaxStepFrames, true)));
    };
    c["wait"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "wait SECONDS");
        // Rounding protects against products just below a whole number: 0.29 s at 100 fps
        // multiplies to slightly under 29 and would be cut to 28. The wait is a number of frames,
        // so the time scale does not change its length.
        ctx.run_frames(std::llround(seconds_arg(ctx, a[0], "the wait") * ctx.options.fps));
    };
    c["call"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 2, "call REF.OPERATION [ARG]");
        // Splits off the last name: `Door.open` gives the Door component and the operation `open`.
        auto [owner, op] = ctx.resolve_owner(a[0]);
        Component* comp = owner.component();
        // When the owner is an object, its first component that declares the operation is used, so
        // a script need not name the class.
        if (!comp && owner.object()) {
            for (const auto& cc : owner.object()->components())
                if (cc->type().op(op)) {
                    comp = cc.get();
                    break;
                }
        }
        if (!comp) fail("'" + a[0] + "': no component with an operation '" + op + "'");
        Value arg;
        // The argument can be a literal or a reference to a live value. Without one, the operation
        // receives an empty Value.
        if (a.size() == 2) arg = right_value(ctx, a[1]);
        std::string why;
        if (!call_operation(*comp, op, arg, &why)) fail(why);
    };
    c["set"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 2, 2, "set REF.FIELD VALUE");
        // Has to come before resolve_owner: parse_ref would take the whole of `Game.score` as the
        // head, leaving no final name, and the reference would be refused.
        if (StaticField* s = find_static_field(a[0])) {
            Value v = right_value(ctx, a[1]);
            if (!s->static_set(v)) fail("the static " + a[0] + " cannot take " + display(v));
            return;
        }
        auto [owner, field] = ctx.resolve_owner(a[0]);
        Value v = right_value(ctx, a[1]);
        if (Component* comp = owner.component()) {
            if (field == "enabled") {
                comp->set_enabled(v.number() != 0.0);
                return;
            }
            const FieldInfo* f = comp->type().field(field);
            if (!f) fail(comp->class_name() + " has no field '" + field + "'");
            // The message gives the field's kind and range, so that the script's author can see
            // which values it takes.
            if (!f->set(*comp, v))
                fail(comp->class_name() + "." + field + " is " + f->kind + (f->range.empty() ? "" : " " + f->range) +
                     ", cannot take " + display(v));
            return;
        }
        if (SceneObject* o = owner.object()) {
            if (field == "active") o->set_active(v.number() != 0.0);
            else if (field == "tag" && v.is_text()) o->tag = v.text();
            else if (field == "layer") {
                // The bounds and the floor test together make the cast exact: 5.5 fails because
                // its floor is 5, and 32 is out of range. A tag that is not text, or a position
                // that is not a vec3 such as `(1,2)`, ends in the last else.
                if (!(v.is_number() && v.number() >= 0 && v.number() <= 31 && std::floor(v.number()) == v.number()))
                    fail("the layer must be " + number_range(0, 31, true) + ", got " + display(v));
                o->set_layer(static_cast<int>(v.number()));
            }
            else if (field == "position" && std::holds_alternative<glm::vec3>(v.data)) o->set_position(std::get<glm::vec3>(v.data));
            else fail("cannot set '" + field + "' of object '" + o->path() + "'");
            return;
        }
        // The owner is neither a live component nor an object here, but a value such as a record
        // in a list, which can be changed only through the component holding it.
        set_inside_field(ctx, a[0], v);
    };
    c["focus"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "focus lost|gained");
        if (a[0] != "lost" && a[0] != "gained") fail("usage: focus lost|gained");
        ctx.engine().focus_changed.raise(a[0] == "gained");
    };
    c["timescale"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "timescale VALUE");
        ctx.engine().time.set_time_scale(static_cast<float>(number_arg(a[0], "the time scale", 0, 100)));
    };
    c["prefs.set"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 2, 2, "prefs.set KEY VALUE");
        std::string key = ScenarioContext::unquote(a[0]);
        // The quotes choose the stored type: 5 is saved as an integer and "5" as text. front() is
        // valid because the tokenizer does not produce empty tokens; an empty text still has its
        // two quote characters.
        if (a[1].front() == '"') {
            ctx.running_app().prefs().set_string(key, ScenarioContext::unquote(a[1]));
        } else {
            char* end = nullptr;
            long long v = std::strtoll(a[1].c_str(), &end, 10);
            // Parsing in 64 bits makes the range test possible, and a number too large even for
            // that comes back as the largest long long and is refused as well.
            if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) fail("prefs.set takes a 32-bit integer or a quoted text, got '" + a[1] + "'");
            ctx.running_app().prefs().set_int(key, static_cast<std::int32_t>(v));
        }
    };
    c["prefs.delete"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "prefs.delete KEY");
        ctx.running_app().prefs().delete_key(ScenarioContext::unquote(a[0]));
    };
    c["prefs.save"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 0, 0, "prefs.save");
        ctx.running_app().prefs().save();
    };
    c["hold"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "hold KEY");
        // Runs no frame, so the game sees the key from the next command that does, and it stays
        // down until `release`.
        ctx.engine().input.set_key(ScenarioContext::unquote(a[0]), true);
    };
    c["release"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "release KEY");
        ctx.engine().input.set_key(ScenarioContext::unquote(a[0]), false);
    };
    c["press"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1, "press KEY");
        std::string k = ScenarioContext::unquote(a[0]);
        ctx.engine().input.set_key(k, true);
        // The key is down for exactly one frame. The game sees it go up on the frame after, which
        // a later command has to run.
        ctx.run_frames(1);
        ctx.engine().input.set_key(k, false);
    };
    c["print"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        need(a, 1, 1000, "print SUBJECT");
        // Goes to standard output, not to the stream run_files reports to. The tokens are a
        // subject alone, without an operator.
        std::cout << "  " << join(a) << " = " << display(evaluate_subject(ctx, a)) << "\n";
    };
    c["expect"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        Condition cond = split_condition(a);
        if (!cond.extra.empty()) fail("unexpected '" + join(cond.extra) + "' after the condition");
        std::string actual;
        // Tests the state as it is now and runs no frame; `until` is the command that waits.
        if (!holds(ctx, cond, &actual))
            fail("expected " + join(cond.left) + " " + cond.op + " " + cond.right + "\n    actual: " + actual);
        account_for_errors(ctx, cond);
    };
    c["until"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
        Condition cond = split_condition(a);
        double seconds = 60.0;
        if (cond.extra.size() == 1) seconds = seconds_arg(ctx, cond.extra[0], "the time limit");
        else if (!cond.extra.empty()) fail("usage: until CONDITION [SECONDS]");
        // With a limit of n frames the condition is tested up to n + 1 times, the first time
        // before any frame has run. A time limit of 0 therefore means one test.
        long long limit = std::llround(seconds * ctx.options.fps);
        std::string actual, last_error;
        for (long long i = 0;; ++i) {
            // A failure counts as "not yet", since the object or component may appear in a later
            // frame. The cost is that a misspelt reference is reported only after the full limit.
            // Running the frame stays outside the try, so a failure there ends the script at once.
            try {
                if (holds(ctx, cond, &actual)) {
                    account_for_errors(ctx, cond);
                    return;
                }
                // Forgets an earlier failure once the condition can be evaluated, so the final
                // message tells how the last test came out.
                last_error.clear();
            } catch (const ScenarioFailure& f) {
                last_error = f.what();
            }
            if (i >= limit) break;
            ctx.run_frames(1);
        }
        fail("still not " + join(cond.left) + " " + cond.op + " " + cond.right + " after " + std::to_string(seconds) +
             " s\n    actual: " + (last_error.empty() ? actual : last_error));
    };
}

// A fault that a script does not expect fails it, naming the line and where the script was: a
// component that throws is caught and logged so the game goes on, which would otherwise let the
// script pass over it.
bool no_unaccounted_errors(const ScenarioContext& ctx, const std::vector<std::string>& script, const std::string& label,
                           std::string& message) {
    // Pointers into ctx.errors hold only while the vector does not grow, so the error watch has to
    // be removed before this function runs.
    std::vector<const ScenarioContext::LoggedError*> open;
    for (const auto& e : ctx.errors)
        if (!e.accounted) open.push_back(&e);
    if (open.empty()) return true;
    auto where = [&](const ScenarioContext::LoggedError& e) {
        std::string w = e.script_line > 0 ? "line " + std::to_string(e.script_line) + " (" +
                                                script[static_cast<std::size_t>(e.script_line - 1)] + ")"
                                          : std::string("the shutdown after the last line");
        // A negative frame means that no engine was running when the line was logged.
        if (e.frame >= 0) w += ", frame " + std::to_string(e.frame);
        return w;
    };
    const auto& first = *open.front();
    message = label + ":" + std::to_string(first.script_line) + ": " +
              (first.script_line > 0 ? script[static_cast<std::size_t>(first.script_line - 1)] : std::string("(end)")) +
              "\n    " + std::to_string(open.size()) + " error line" + (open.size() == 1 ? "" : "s") +
              " in the debug log that no 'expect log contains' accounts for (a script about faults says 'allow errors'):";
    // Keeps the message readable: with 13 open errors it lists ten and ends in "and 3 more". The
    // headline still gives the full number.
    constexpr std::size_t shown = 10;
    for (std::size_t i = 0; i < open.size() && i < shown; ++i)
        message += "\n      " + open[i]->line + "\n        during " + where(*open[i]);
    if (open.size() > shown) message += "\n      and " + std::to_string(open.size() - shown) + " more";
    return false;
}

}  // namespace

App& ScenarioContext::running_app() {
    // Covers both an app that was not started and one that has stopped.
    if (!app || !app->running()) fail("no app is running: use 'start' first");
    return *app;
}

void ScenarioContext::run_frames(long long n) {
    App& a = running_app();
    for (long long i = 0; i < n; ++i) {
        a.frame();
        // A quit requested by the game ends the run early without failing, so `frames 100` may run
        // fewer. Even with n = 0 an app has to be running.
        if (a.engine().quit_requested) break;
    }
}

std::string ScenarioContext::unquote(const std::string& t) {
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        std::string out;
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            // An escape needs a character before the closing quote, hence i + 2. The backslash is
            // dropped and the next character kept, with n turned into a line break: `"a\"b"`
            // becomes a"b.
            if (t[i] == '\\' && i + 2 < t.size()) {
                char n = t[++i];
                out += n == 'n' ? '\n' : n;
            } else {
                out += t[i];
            }
        }
        return out;
    }
    // Unquoted text passes unchanged, so `load Menu` and `load "Menu"` mean the same.
    return t;
}

Value ScenarioContext::resolve(const std::string& ref) {
    ParsedRef p = parse_ref(*this, ref);
    return follow(p.head, p.steps, p.steps.size(), ref);
}

std::pair<Value, std::string> ScenarioContext::resolve_owner(const std::string& ref) {
    ParsedRef p = parse_ref(*this, ref);
    // A whole list element has no name to hand back, so `set Shop.items[2] ...` is refused here
    // while `Shop.items[2].price` yields the record and `price`.
    if (p.steps.empty() || p.steps.back().first) fail("'" + ref + "' must end in .NAME");
    return {follow(p.head, p.steps, p.steps.size() - 1, ref), p.steps.back().second};
}

// Quotes stay in the tokens, because parse_literal and `prefs.set` use them to tell text from a
// number or a name. A quote may also open inside a token: `"Main Canvas/HUD":Label.text` is one
// token in spite of its space.
std::vector<std::string> tokenize_scenario_line(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool in_quote = false, have = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (in_quote) {
            cur += ch;
            // Copies the escaped character along with its backslash, so that an escaped quote does
            // not close the text. unquote removes the backslash later.
            if (ch == '\\' && i + 1 < line.size()) {
                cur += line[++i];
            } else if (ch == '"') {
                in_quote = false;
            }
            continue;
        }
        // Starts a comment anywhere outside quotes, even in the middle of a token.
        if (ch == '#') break;
        if (std::isspace(static_cast<unsigned char>(ch))) {
            // The flag keeps a run of spaces from producing empty tokens.
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
            continue;
        }
        if (ch == '"') in_quote = true;
        cur += ch;
        have = true;
    }
    // Each line is tokenized by itself, so quoted text cannot continue on the next one.
    if (in_quote) throw ScenarioFailure("unclosed quote");
    if (have) out.push_back(cur);
    return out;
}

// Replaces an earlier command of the same name. To override a built-in one, register after the
// first runner is constructed, because its constructor installs the built-in set.
void ScenarioRunner::register_command(const std::string& name, Command c) { commands()[name] = std::move(c); }
void ScenarioRunner::register_subject(const std::string& name, Subject s) { subjects()[name] = std::move(s); }

ScenarioRunner::ScenarioRunner(AppOptions base) : base_(std::move(base)) { builtin_commands(); }

bool ScenarioRunner::run_file(const std::filesystem::path& file, std::string& message) {
    std::string text, why;
    if (!read_file_limited(file, kMaxScriptBytes, text, why)) {
        message = file.string() + ": the script " + why;
        return false;
    }
    // Failure messages quote the line; raw control bytes would reach the terminal.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Line breaks, carriage returns and tabs are allowed, and bytes from 0x80 up pass, so
        // UTF-8 text is accepted. A carriage return at the end of a line counts as white space for
        // the tokenizer.
        if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f) {
            message = file.string() + ": not a scenario script (control byte " + std::to_string(c) + " at offset " +
                      std::to_string(i) + ")";
            return false;
        }
    }
    return run_text(text, file.string(), file.parent_path(), message);
}

bool ScenarioRunner::run_text(const std::string& text, const std::string& label, const std::filesystem::path& dir,
                              std::string& message) {
    // A fresh process state: statics, the log, and an empty store in a new temporary directory.
    reset_statics();
    // Without this, `log contains` could be satisfied by a line from the script before.
    log::clear();
    log::set_enabled(true);
    std::string tmpl = (std::filesystem::temp_directory_path() / "trailfire-scenario-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        message = label + ": cannot make a temporary data directory";
        return false;
    }
    std::filesystem::path data_dir(buf.data());

    ScenarioContext ctx;
    // A copy for each script keeps its `seed`, `assets` and `dev` from reaching the next. The
    // headless flag and data directory are set afterwards and so win over the base options.
    ctx.options = base_;
    ctx.options.headless = true;
    ctx.options.data_dir = data_dir;
    ctx.script_dir = dir;
    // The watch holds a reference to the local ctx and must be removed before this function
    // returns. It stamps each error with the line being run and the engine's frame, or -1 when
    // there is no engine.
    log::set_error_watch([&ctx](std::string_view line) {
        Engine* e = engine_if_running();
        ctx.errors.push_back({std::string(line), ctx.current_line, e ? static_cast<long long>(e->time.frame) : -1LL});
    });

    bool ok = true;
    std::vector<std::string> script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Stored before the command runs, blank lines and comments included, so that script[line -
        // 1] is the text of every line an error can name.
        script.push_back(line);
        ctx.current_line = number;
        try {
            auto tokens = tokenize_scenario_line(line);
            if (tokens.empty()) continue;
            auto it = commands().find(tokens[0]);
            if (it == commands().end()) fail("unknown command '" + tokens[0] + "'");
            std::vector<std::string> args(tokens.begin() + 1, tokens.end());
            it->second(ctx, args);
        } catch (const std::exception& e) {
            // Gives the label, the line number, the line itself and then the reason. Other
            // standard exceptions thrown by a command end the script in the same way.
            message = label + ":" + std::to_string(number) + ": " + line + "\n    " + e.what();
            // The last lines of the debug log usually say why.
            const auto& lines = log::lines();
            // With 40 log lines this starts at 25 and shows the last 15; a shorter log is shown
            // whole.
            std::size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
            if (from < lines.size()) message += "\n    last log lines:";
            for (std::size_t i = from; i < lines.size(); ++i) (message += "\n      ") += lines[i];
            ok = false;
            break;
        }
    }
    ctx.current_line = 0;
    // Runs after a failed script too. The error watch is still set at this point, so errors logged
    // during the shutdown count against the script.
    if (ctx.app) ctx.app->shutdown();
    ctx.app.reset();
    log::set_error_watch(nullptr);
    // Skipped after a failed command, whose message would otherwise be overwritten.
    if (ok && !ctx.allow_errors) ok = no_unaccounted_errors(ctx, script, label, message);
    // Comes after the app is gone and leaves no static values behind for whatever runs next in the
    // process.
    reset_statics();
    std::error_code ec;
    // The error_code form does not throw for file errors, so a directory that cannot be removed
    // leaves the script's result as it is.
    std::filesystem::remove_all(data_dir, ec);
    return ok;
}

int ScenarioRunner::run_files(const std::vector<std::filesystem::path>& files, std::ostream& out) {
    int passed = 0, failed = 0;
    for (const auto& f : files) {
        std::string message;
        if (run_file(f, message)) {
            ++passed;
            out << "PASS " << f.string() << "\n";
        } else {
            ++failed;
            out << "FAIL " << message << "\n";
        }
        // Shows each result at once, so the earlier ones are not lost if a later script brings the
        // process down.
        out.flush();
    }
    out << passed << " passed, " << failed << " failed\n";
    // Zero means that no script failed, which is also the result for an empty list. One failure
    // does not stop the scripts after it.
    return failed;
}

}  // namespace tf
