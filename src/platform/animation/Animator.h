#pragma once
// An animator: a state machine of named states (with a tag, a length and looping), timed
// transitions and parameter-triggered ones, set in scene data. Layer 0 is the only layer; game code
// reads its current state and tag ("gunplay"). A state may play a clip on the object and call
// operations by name at marked times (animation events).
//
//   {"type": "Animator", "entry": "Idle",
//    "states": [{"name": "Idle", "tag": "", "length": 2, "loop": true},
//               {"name": "Shoot", "tag": "gunplay", "length": 3, "loop": false, "clip": "animations/aim",
//                "events": [{"time": 3, "op": "CheckAnimationComplete"}]}],
//    "transitions": [{"from": "Idle", "to": "Shoot", "after": 2},
//                    {"from": "Shoot", "to": "Idle", "after": 3},
//                    {"from": "any", "to": "Die", "trigger": "dead"}]}
//
// "after" is seconds in the state (the state's time wraps for looping states only when no timed
// transition leaves it). Bad fields are reported with their place when the scene loads; a transition
// naming a state that does not exist is reported when the animator is created.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace tf {

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    std::shared_ptr<AnimationClip> clip;  // optional
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    std::string from;     // a state name, or "any"
    std::string to;
    float after = -1.0f;  // seconds in `from`; < 0: not timed
    std::string trigger;  // fires when this trigger is set (consumed)
    std::string when_bool;  // fires while this parameter is true ("!name": while false)
};

template <>
struct FieldTraits<AnimatorState> {
    static constexpr const char* kind = "animator state";
    static void read(AnimatorState& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const AnimatorState& s) { return Value(s.name); }
    static bool set(AnimatorState&, const Value&) { return false; }
};

template <>
struct FieldTraits<AnimatorTransition> {
    static constexpr const char* kind = "animator transition";
    static void read(AnimatorTransition& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const AnimatorTransition& t) { return Value(t.from + "->" + t.to); }
    static bool set(AnimatorTransition&, const Value&) { return false; }
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string entry;  // first state; the first listed when empty
    float speed = 1.0f;

    // Layer 0.
    const AnimatorState* current_state() const;
    std::string current_state_name() const;  // "" without states
    std::string current_tag() const;
    bool current_state_is(const std::string& name) const { return current_state_name() == name; }
    bool current_tag_is(const std::string& tag) const { return current_tag() == tag; }
    float state_time() const { return state_time_; }            // seconds in the current state
    float normalized_time() const;                              // state_time / length (grows past 1)

    // Jumps to a state at once; unknown names are refused with a log line.
    bool play(const std::string& state);
    void Play(std::string state) { play(state); }
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    void set_bool(const std::string& name, bool on);
    bool get_bool(const std::string& name) const;

    void on_create() override;
    void on_activate() override;
    void on_frame() override;

private:
    int find_state(const std::string& name) const;
    void enter(int index);
    int current_ = -1;
    float state_time_ = 0.0f;
    std::map<std::string, bool> bools_;
    std::vector<std::string> triggers_;
};

}  // namespace tf
