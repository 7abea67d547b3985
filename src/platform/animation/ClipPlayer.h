#pragma once
// Plays animation clips by name on its object, one at a time, in game time (a time scale of 0.5
// plays a flip at half speed). Rotation curves add to the pose the clip started from; when a
// non-looping clip ends its last frame stays applied.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace tf {

class ClipPlayer : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;  // "clips": ["animations/frontFlip", ...]
    std::shared_ptr<AnimationClip> default_clip;        // played on activation when play_automatically
    bool play_automatically = false;
    float speed = 1.0f;

    // Plays the clip of that name from its start; an unknown name plays nothing, returns false and
    // logs the names it knows.
    bool play(const std::string& name);
    // Plays a clip that need not be in `clips` (an animator's state clip).
    void play_clip(std::shared_ptr<AnimationClip> clip);
    void Play(std::string name) { play(name); }  // operation form for scene data
    void Stop();
    bool is_playing() const { return current_ != nullptr; }
    bool is_playing(const std::string& name) const;
    const std::string& current_name() const;  // "" when none
    float time() const { return time_; }
    std::shared_ptr<AnimationClip> find(const std::string& name) const;

    void on_activate() override;
    void on_frame() override;

private:
    // Each animated object with the pose it had when the clip started; curves add to that pose.
    struct Target {
        Ref<SceneObject> object;
        glm::vec3 base_position{0.0f};
        glm::quat base_rotation{1, 0, 0, 0};
        glm::vec3 base_scale{1.0f};
        // Which parts of the pose the clip animates; the others stay free for physics and code
        // (a flip turns the flying bike and must not hold it where the flip began).
        bool moves = false, turns = false, scales = false;
    };
    void apply(float t);
    std::shared_ptr<AnimationClip> current_;
    std::vector<Target> targets_;
    std::vector<int> curve_target_;  // per curve: index into targets_, -1 when its child is missing
    struct Offsets {
        glm::vec3 pos{0.0f}, rot{0.0f}, scale{1.0f};
        int active = -1;
    };
    std::vector<Offsets> offsets_;  // per target, refilled each frame a clip plays; kept to spare the heap
    float time_ = 0.0f;
};

}  // namespace tf
