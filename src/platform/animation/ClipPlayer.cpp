/*
 * Starting a clip resolves each curve's path to an object and records that object's pose; each
 * frame then samples the curves and writes recorded pose plus offset back. The target list and the
 * curve-to-target index are rebuilt together and fit only the current clip. Events can call back
 * into this component, so the frame step checks after firing them that its clip is still current.
 */
#include "platform/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {

std::shared_ptr<AnimationClip> ClipPlayer::find(const std::string& name) const {
    for (const auto& c : clips)
        if (c && c->name == name) return c;
    if (default_clip && default_clip->name == name) return default_clip;
    return nullptr;
}

bool ClipPlayer::play(const std::string& name) {
    auto c = find(name);
    if (!c) {
        std::string known;
        for (const auto& k : clips)
            if (k) known += (known.empty() ? "" : ", ") + k->name;
        log::warn("{}: no animation clip '{}' (has: {})", object().path(), name, known.empty() ? "none" : known);
        return false;
    }
    play_clip(c);
    return true;
}

void ClipPlayer::play_clip(std::shared_ptr<AnimationClip> clip) {
    // A null clip leaves the running one untouched.
    if (!clip) return;
    // A clip cut short keeps the pose it reached; the new one starts from there.
    current_ = std::move(clip);
    time_ = 0.0f;
    targets_.clear();
    curve_target_.clear();
    for (const auto& cv : current_->curves) {
        SceneObject* o = cv.path.empty() ? &object() : object().find_child(cv.path);
        if (!o) {
            log::warn("{}: animation '{}' animates a missing child '{}'", object().path(), current_->name, cv.path);
            // The -1 keeps this list parallel to the curves, which apply() indexes by the same i.
            curve_target_.push_back(-1);
            continue;
        }
        // Curves on the same object share one target: paths "", "wheel", "" give two targets and
        // indices 0, 1, 0.
        auto it = std::find_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.object.get() == o; });
        if (it == targets_.end()) {
            targets_.push_back({Ref<SceneObject>(o), o->local_position, o->local_rotation, o->local_scale});
            it = targets_.end() - 1;
        }
        curve_target_.push_back(static_cast<int>(it - targets_.begin()));
        const std::string& ch = cv.channel;
        if (ch.rfind("position", 0) == 0) it->moves = true;
        else if (ch.rfind("rotation", 0) == 0) it->turns = true;
        else if (ch.rfind("scale", 0) == 0) it->scales = true;
    }
    // Events marked at time 0 fire as the clip starts.
    fire_animation_events(object(), current_->events, -1.0f, 0.0f);
}

// The objects keep the pose last applied.
void ClipPlayer::Stop() { current_ = nullptr; }

bool ClipPlayer::is_playing(const std::string& name) const { return current_ && current_->name == name; }

const std::string& ClipPlayer::current_name() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

void ClipPlayer::apply(float t) {
    std::vector<Offsets>& acc = offsets_;
    acc.assign(targets_.size(), Offsets{});
    for (std::size_t i = 0; i < current_->curves.size(); ++i) {
        int ti = curve_target_[i];
        if (ti < 0) continue;
        const AnimationCurve& cv = current_->curves[i];
        float v = cv.sample(t);
        Offsets& o = acc[static_cast<std::size_t>(ti)];
        const std::string& ch = cv.channel;
        // The last letter picks the component: 'x' 0, 'y' 1, 'z' 2. For "active" the value is
        // meaningless, and that branch doesn't use it.
        int axis = ch.back() - 'x';
        if (ch.rfind("position", 0) == 0) o.pos[axis] = v;
        else if (ch.rfind("rotation", 0) == 0) o.rot[axis] = v;
        else if (ch.rfind("scale", 0) == 0) o.scale[axis] = v;
        else if (ch == "active") o.active = v >= 0.5f ? 1 : 0;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        SceneObject* o = targets_[i].object.get();
        if (!o) continue;
        // Built from the recorded pose, not the present one, so offsets don't pile up from frame
        // to frame.
        if (targets_[i].moves) o->local_position = targets_[i].base_position + acc[i].pos;
        // With the offset on the right, it turns about the object's own axes.
        if (targets_[i].turns) o->local_rotation = targets_[i].base_rotation * euler_to_quat(acc[i].rot);
        if (targets_[i].scales) o->local_scale = targets_[i].base_scale * acc[i].scale;
        if (acc[i].active >= 0 && o != &object()) o->set_active(acc[i].active == 1);
    }
}

void ClipPlayer::on_activate() {
    // Room for the largest of its clips, made as the scene starts: a stunt's clip then starts in
    // play without the heap.
    std::size_t curves = default_clip ? default_clip->curves.size() : 0;
    for (const auto& c : clips)
        if (c) curves = std::max(curves, c->curves.size());
    // Each curve adds at most one target, so the curve count bounds all three lists.
    targets_.reserve(curves);
    curve_target_.reserve(curves);
    offsets_.reserve(curves);
    if (play_automatically && default_clip) play_clip(default_clip);
}

void ClipPlayer::on_frame() {
    if (!current_) return;
    auto clip = current_;  // an event may start another clip
    float prev = time_;
    float dt = engine().time.dt * speed;
    if (dt <= 0.0f) return;
    time_ += dt;
    // With length 1.0, a step from 0.9 to 1.2 fires (0.9, 1.0], wraps to 0.2, then fires from -1
    // so that events at 0 run again. A looping clip of length 0 skips this and ends below.
    if (clip->loop && clip->length > 0.0f && time_ >= clip->length) {
        fire_animation_events(object(), clip->events, prev, clip->length);
        // After a switch or stop, time_ and the targets no longer belong to this clip, and
        // current_ may be null.
        if (current_ != clip) return;
        time_ = std::fmod(time_, clip->length);
        apply(time_);
        fire_animation_events(object(), clip->events, -1.0f, time_);
        return;
    }
    // Clamping makes the final pose the one at exactly the clip's length, however far the step
    // overshoots.
    float t = std::min(time_, clip->length);
    apply(t);
    fire_animation_events(object(), clip->events, prev, t);
    // The comparison keeps a clip started by an event from being cleared here.
    if (current_ == clip && time_ >= clip->length) current_ = nullptr;
}

}  // namespace tf

using tf::ClipPlayer;
TF_COMPONENT(ClipPlayer) {
    TF_FIELD(clips);
    TF_FIELD(default_clip);
    TF_FIELD(play_automatically);
    TF_FIELD(speed);
    t.op("play", &ClipPlayer::Play);
    t.op("stop", &ClipPlayer::Stop);
}
