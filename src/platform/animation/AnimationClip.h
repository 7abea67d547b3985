#pragma once
// A keyframed animation clip: curves of transform channels over time, and events that call an
// operation by name at a marked time. Clips are shared assets ("animations/NAME"): a JSON file or,
// for the built-in flips ("frontFlip", "backflip", "rightFlip", "leftFlip"), generated.
//
//   {"length": 1.0, "loop": false,
//    "curves": [{"path": "", "channel": "rotation.x", "keys": [[0, 0], [1, 360]]}],
//    "events": [{"time": 1.0, "op": "CheckAnimationComplete", "arg": 0}]}
//
// Channels: position.x/y/z (local, metres), rotation.x/y/z (local Euler degrees, added to the pose
// the clip started from, so a flip turns the object once about its own axis), scale.x/y/z, active
// (>= 0.5 shows). "path" names a child relative to the animated object ("" the object itself).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Value.h"
#include "platform/looks/AssetField.h"

namespace tf {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    std::string path;     // child path, "" for the animated object
    std::string channel;  // "rotation.x", ...
    std::vector<Keyframe> keys;  // sorted by time
    float sample(float t) const;  // linear between keys, held outside them
};

struct AnimationEvent {
    float time = 0.0f;
    std::string op;  // operation name, called on every component of the animated object that has it
    Value arg;
};

class AnimationClip {
public:
    std::string path;
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // Throws std::invalid_argument naming the bad key (as a JSON pointer).
    static std::shared_ptr<AnimationClip> from_json(const nlohmann::json& j, const std::string& name);
    // The built-in clips (the four flips: one turn in `length` seconds); nullptr for other names.
    static std::shared_ptr<AnimationClip> built_in(const std::string& name);
};

template <>
struct AssetKind<AnimationClip> {
    static constexpr const char* kind = "animation";
};

class SceneObject;
// Runs every event whose time lies in (from, to] on the components of `target`.
void fire_animation_events(SceneObject& target, const std::vector<AnimationEvent>& events, float from, float to);

}  // namespace tf
