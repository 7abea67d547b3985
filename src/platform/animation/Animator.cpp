/*
 * Reads animator states and transitions from scene data and runs them as a state machine, one step
 * per frame. Activation enters the entry state; each frame then advances the state's time, fires
 * the events it crossed, and takes at most one transition. Every change of state goes through
 * enter, which resets the time, starts the state's clip on a ClipPlayer and fires the events at
 * time 0. Those events can call back into play, so on_frame checks after firing that the state is
 * still the same. Triggers and bools live outside the states and survive changes between them.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf {

namespace {
// Refuses misspelt keys instead of ignoring them, and lists the accepted ones in the message.
void only_keys(const json& j, std::initializer_list<const char*> keys, LoadContext& ctx, const std::string& ptr) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            ctx.fail(ptr + "/" + it.key(), "unknown key (" + list + ")");
        }
}
}  // namespace

// Reports each problem through ctx.fail with the JSON pointer of the bad value. The reads that
// follow a failed check depend on ctx.fail not returning.
void FieldTraits<AnimatorState>::read(AnimatorState& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_object()) ctx.fail(ptr, "expected a state {\"name\": ..., \"length\": ...}, got " + json_kind(j));
    only_keys(j, {"name", "tag", "length", "loop", "speed", "clip", "events"}, ctx, ptr);
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        ctx.fail(ptr + "/name", "a state needs a name");
    out.name = j["name"].get<std::string>();
    if (j.contains("tag")) FieldTraits<std::string>::read(out.tag, j["tag"], ctx, ptr + "/tag");
    if (j.contains("length")) {
        FieldTraits<float>::read(out.length, j["length"], ctx, ptr + "/length");
        if (!(out.length > 0.0f)) ctx.fail(ptr + "/length", "must be above 0 seconds");
    }
    if (j.contains("loop")) FieldTraits<bool>::read(out.loop, j["loop"], ctx, ptr + "/loop");
    if (j.contains("speed")) FieldTraits<float>::read(out.speed, j["speed"], ctx, ptr + "/speed");
    if (j.contains("clip") && !j["clip"].is_null()) {
        // The asset arrives as a shared_ptr<void>. The cast holds because the loader registered
        // for the kind "animation" returns an AnimationClip.
        out.clip = std::static_pointer_cast<AnimationClip>(ctx.asset("animation", j["clip"], ptr + "/clip"));
        // An explicit "length" wins over the clip's own. A state with a 1.5 second clip and no
        // "length" lasts 1.5 seconds, not the default 1.
        if (!j.contains("length")) out.length = out.clip->length;
    }
    if (j.contains("events")) {
        const auto& ev = j["events"];
        if (!ev.is_array()) ctx.fail(ptr + "/events", "expected a list of {\"time\": s, \"op\": name}");
        for (std::size_t i = 0; i < ev.size(); ++i) {
            std::string p = ptr + "/events/" + std::to_string(i);
            if (!ev[i].is_object()) ctx.fail(p, "expected {\"time\": s, \"op\": name}");
            only_keys(ev[i], {"time", "op", "arg"}, ctx, p);
            AnimationEvent e;
            if (!ev[i].contains("op") || !ev[i]["op"].is_string()) ctx.fail(p + "/op", "expected an operation name");
            e.op = ev[i]["op"].get<std::string>();
            if (!ev[i].contains("time") || !ev[i]["time"].is_number()) ctx.fail(p + "/time", "expected seconds");
            e.time = ev[i]["time"].get<float>();
            if (ev[i].contains("arg")) {
                const auto& a = ev[i]["arg"];
                // Booleans, then integers, then other numbers: is_number() is also true for
                // integers, so testing it earlier would turn 3 into 3.0. A null leaves the
                // argument as a default Value.
                if (a.is_boolean()) e.arg = Value(a.get<bool>());
                else if (a.is_number_integer()) e.arg = Value(a.get<long long>());
                else if (a.is_number()) e.arg = Value(a.get<double>());
                else if (a.is_string()) e.arg = Value(a.get<std::string>());
                else if (!a.is_null()) ctx.fail(p + "/arg", "expected a number, true/false or a text");
            }
            out.events.push_back(std::move(e));
        }
        // Events run in list order, so sorting makes those crossed in one frame run by time, with
        // ties in file order.
        std::stable_sort(out.events.begin(), out.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    }
}

void FieldTraits<AnimatorTransition>::read(AnimatorTransition& out, const json& j, LoadContext& ctx, const std::string& ptr) {
    if (!j.is_object()) ctx.fail(ptr, "expected a transition {\"from\": ..., \"to\": ..., \"after\": s}, got " + json_kind(j));
    only_keys(j, {"from", "to", "after", "trigger", "when"}, ctx, ptr);
    if (!j.contains("from") || !j["from"].is_string()) ctx.fail(ptr + "/from", "expected a state name or \"any\"");
    if (!j.contains("to") || !j["to"].is_string()) ctx.fail(ptr + "/to", "expected a state name");
    out.from = j["from"].get<std::string>();
    out.to = j["to"].get<std::string>();
    if (j.contains("after")) {
        FieldTraits<float>::read(out.after, j["after"], ctx, ptr + "/after");
        // Negative values are refused because `after` uses them to mean "not timed". Zero is
        // allowed and lets the transition fire on the first frame in the state.
        if (out.after < 0.0f) ctx.fail(ptr + "/after", "must be 0 seconds or more");
    }
    if (j.contains("trigger")) FieldTraits<std::string>::read(out.trigger, j["trigger"], ctx, ptr + "/trigger");
    if (j.contains("when")) FieldTraits<std::string>::read(out.when_bool, j["when"], ctx, ptr + "/when");
    // Empty texts for "trigger" and "when" count as absent, so a transition with nothing else is
    // refused too.
    if (out.after < 0.0f && out.trigger.empty() && out.when_bool.empty())
        ctx.fail(ptr, "a transition needs \"after\", \"trigger\" or \"when\"");
}

// Returns the first match, so a later state with a duplicate name cannot be reached by name.
int Animator::find_state(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into `states` and is valid only while that vector is left unchanged. It is
// null before the first activation or when no entry state was found.
const AnimatorState* Animator::current_state() const {
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(current_)] : nullptr;
}

std::string Animator::current_state_name() const {
    const AnimatorState* s = current_state();
    return s ? s->name : std::string();
}

std::string Animator::current_tag() const {
    const AnimatorState* s = current_state();
    return s ? s->tag : std::string();
}

float Animator::normalized_time() const {
    const AnimatorState* s = current_state();
    return s && s->length > 0.0f ? state_time_ / s->length : 0.0f;
}

// Sets the state and its time before anything else, since a time 0 event may call play and enter
// another state, which must then stand. Entering the current state again restarts it. A state
// without a clip leaves the ClipPlayer as it is, and the clip runs at the ClipPlayer's speed, not
// at the state's.
void Animator::enter(int index) {
    current_ = index;
    state_time_ = 0.0f;
    const AnimatorState* s = current_state();
    if (!s) return;
    if (s->clip) {
        ClipPlayer* p = object().get_component<ClipPlayer>();
        if (!p) p = object().add_component<ClipPlayer>();
        p->play_clip(s->clip);
    }
    fire_animation_events(object(), s->events, -1.0f, 0.0f);
}

bool Animator::play(const std::string& state) {
    int i = find_state(state);
    if (i < 0) {
        log::warn("{}: the animator has no state '{}'", object().path(), state);
        return false;
    }
    enter(i);
    return true;
}

// Setting a trigger that is already set changes nothing. It stays set until a transition consumes
// it or ResetTrigger removes it.
void Animator::SetTrigger(std::string name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) { triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end()); }

void Animator::set_bool(const std::string& name, bool on) { bools_[name] = on; }

// A parameter that was never set reads as false, so a condition such as "!armed" holds from the
// start.
bool Animator::get_bool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Only logs bad names; the animator still runs. on_frame skips transitions to unknown states, and
// an unknown entry leaves the animator without a state.
void Animator::on_create() {
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const auto& t = transitions[i];
        if (t.from != "any" && find_state(t.from) < 0)
            log::error("{}: Animator transition {} comes from an unknown state '{}'", object().path(), i, t.from);
        if (find_state(t.to) < 0) log::error("{}: Animator transition {} goes to an unknown state '{}'", object().path(), i, t.to);
    }
    if (!entry.empty() && find_state(entry) < 0) log::error("{}: Animator entry state '{}' does not exist", object().path(), entry);
}

void Animator::on_activate() {
    // Re-activation starts over from the entry state.
    int i = entry.empty() ? 0 : find_state(entry);
    // The test for no states is needed because an empty entry gives index 0 even when the list is
    // empty.
    if (i < 0 || states.empty()) {
        current_ = -1;
        return;
    }
    enter(i);
}

void Animator::on_frame() {
    const AnimatorState* s = current_state();
    if (!s) return;
    float dt = engine().time.dt * speed * s->speed;
    float prev = state_time_;
    state_time_ += dt;

    // Timed transitions out of this state decide when it ends; a looping state without one wraps.
    bool timed_exit = std::any_of(transitions.begin(), transitions.end(), [&](const AnimatorTransition& t) {
        // Only a purely timed transition that names this state counts. One from "any", or one that
        // also needs a trigger or a bool, does not stop the looping.
        return t.after >= 0.0f && t.from == s->name && t.trigger.empty() && t.when_bool.empty();
    });
    // Wrapping fires events in two parts. With length 2, a step from 1.9 to 2.1 fires (1.9, 2],
    // wraps to 0.1 and fires (-1, 0.1], which includes events at time 0.
    if (s->loop && !timed_exit && s->length > 0.0f && state_time_ >= s->length) {
        fire_animation_events(object(), s->events, prev, s->length);
        // An event may have entered another state, which has its own time; going on would wrap or
        // test that time by the old state's rules.
        if (current_state() != s) return;
        state_time_ = std::fmod(state_time_, s->length);
        fire_animation_events(object(), s->events, -1.0f, state_time_);
    } else {
        fire_animation_events(object(), s->events, prev, state_time_);
        if (current_state() != s) return;
    }

    // The first transition in list order whose conditions all hold is taken. "after", "trigger"
    // and "when" on one transition must be met together.
    for (const auto& t : transitions) {
        if (t.from != "any" && t.from != s->name) continue;
        // Without this, a transition from "any" whose bool stays true would restart its target
        // every frame. Its trigger is not consumed here and stays set.
        if (t.from == "any" && t.to == s->name) continue;
        // With after = 2, a step from 1.98 to 2.01 fires. The extra 0.01 is dropped, as enter
        // starts the next state at 0.
        if (t.after >= 0.0f && state_time_ < t.after) continue;
        if (!t.trigger.empty() && std::find(triggers_.begin(), triggers_.end(), t.trigger) == triggers_.end()) continue;
        if (!t.when_bool.empty()) {
            // "!armed" looks up "armed" and needs it false; "armed" needs it true.
            bool want = t.when_bool[0] != '!';
            if (get_bool(want ? t.when_bool : t.when_bool.substr(1)) != want) continue;
        }
        int to = find_state(t.to);
        if (to < 0) continue;
        // Consumed only by the transition taken, and before enter, so a time 0 event of the new
        // state can set the same trigger again and have it kept.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        enter(to);
        break;
    }
}

}  // namespace tf

using tf::Animator;
// The operations here can be called by name, for example from animation events. "play" is bound to
// the wrapper Play, so an unknown state gives only a log line and no result.
TF_COMPONENT(Animator) {
    TF_FIELD(states);
    TF_FIELD(transitions);
    TF_FIELD(entry);
    TF_FIELD(speed);
    t.op("play", &Animator::Play);
    t.op("set_trigger", &Animator::SetTrigger);
    t.op("reset_trigger", &Animator::ResetTrigger);
}
