#include "platform/looks/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {

namespace {

struct Preset {
    float rate; int burst; float life, life_spread, speed, spread; glm::vec3 box; float size, end_size;
    glm::vec4 colour, end_colour; float gravity, duration; bool looping;
};

const Preset* find_preset(const std::string& name) {
    static const std::vector<std::pair<std::string, Preset>> presets = {
        // Sizes are for a phone held at arm's length: an effect a few pixels wide does not read.
        // A fireball that swells, rises and burns down from yellow to a dark red as it fades.
        {"explosion", {0, 80, 0.9f, 0.3f, 4.5f, 180, {0.3f, 0.3f, 0.3f}, 1.1f, 3.2f, {1, 0.88f, 0.4f, 1}, {0.45f, 0.1f, 0.03f, 0}, -1.5f, 0.1f, false}},
        {"fire", {40, 0, 1.2f, 0.3f, 2.0f, 15, {0.4f, 0.1f, 0.4f}, 0.5f, 0.1f, {1, 0.6f, 0.1f, 1}, {0.8f, 0.1f, 0, 0}, -1.5f, 0, true}},
        {"smoke", {15, 0, 3.0f, 0.5f, 1.2f, 20, {0.3f, 0.1f, 0.3f}, 0.6f, 2.0f, {0.4f, 0.4f, 0.4f, 0.7f}, {0.6f, 0.6f, 0.6f, 0}, -0.3f, 0, true}},
        {"rain", {300, 0, 1.0f, 0.1f, 14, 2, {20, 0, 20}, 0.05f, 0.05f, {0.7f, 0.75f, 0.85f, 0.6f}, {0.7f, 0.75f, 0.85f, 0.6f}, 9.8f, 0, true}},
        {"snow", {120, 0, 5.0f, 1.0f, 1.0f, 10, {20, 0, 20}, 0.12f, 0.12f, {1, 1, 1, 0.9f}, {1, 1, 1, 0.6f}, 0.3f, 0, true}},
        {"confetti", {0, 150, 3.0f, 0.8f, 7, 35, {0.2f, 0.2f, 0.2f}, 0.12f, 0.12f, {1, 1, 1, 1}, {1, 1, 1, 1}, 3, 0.1f, false}},
        {"fireworks", {0, 120, 1.6f, 0.4f, 10, 180, {0, 0, 0}, 0.15f, 0.05f, {1, 0.9f, 0.4f, 1}, {1, 0.3f, 0.1f, 0}, 2.5f, 0.1f, false}},
        {"sparks", {60, 0, 0.4f, 0.2f, 6, 40, {0, 0, 0}, 0.16f, 0.05f, {1, 0.9f, 0.5f, 1}, {1, 0.4f, 0.1f, 0}, 6, 0, true}},
        // Short bright puffs at a gun's mouth, dense enough that a firing gun flickers every frame.
        {"muzzle_flash", {70, 0, 0.07f, 0.02f, 2, 12, {0.03f, 0.03f, 0.03f}, 0.55f, 0.2f, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.1f, 0}, 0, 0, true}},
        // Wheels on a dirt road: sandy puffs that spread, rise a little and fade.
        {"dust", {12, 0, 1.2f, 0.4f, 1.2f, 40, {0.5f, 0.05f, 0.2f}, 0.6f, 2.2f, {0.78f, 0.68f, 0.52f, 0.35f}, {0.85f, 0.78f, 0.66f, 0}, -0.2f, 0, true}},
    };
    auto it = std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.first == name; });
    return it == presets.end() ? nullptr : &it->second;
}

}  // namespace

void ParticleEmitter::apply_preset(const std::string& name) {
    const Preset* found = find_preset(name);
    if (!found) {
        log::warn("{}: unknown particle preset '{}' (explosion, fire, smoke, rain, snow, confetti, fireworks, sparks, "
                  "muzzle_flash, dust)",
                  object().path(), name);
        return;
    }
    const Preset& p = *found;
    rate = p.rate;
    burst = p.burst;
    lifetime = p.life;
    lifetime_spread = p.life_spread;
    speed = p.speed;
    spread = p.spread;
    box = p.box;
    size = p.size;
    end_size = p.end_size;
    gravity = p.gravity;
    duration = p.duration;
    looping = p.looping;
    if (colour == glm::vec4(1.0f) && end_colour == glm::vec4(1, 1, 1, 0)) {
        colour = p.colour;
        end_colour = p.end_colour;
    }
    if (name == "confetti" && palette.empty())
        palette = {{0.95f, 0.2f, 0.25f, 1}, {0.2f, 0.6f, 0.95f, 1}, {0.98f, 0.85f, 0.2f, 1}, {0.3f, 0.85f, 0.35f, 1}, {0.8f, 0.35f, 0.9f, 1}};
    if (name == "fireworks" && palette.empty())
        palette = {{1, 0.3f, 0.3f, 1}, {0.4f, 0.8f, 1, 1}, {1, 0.9f, 0.3f, 1}, {0.6f, 1, 0.5f, 1}};
    applied_preset_ = name;
}

void ParticleEmitter::reserve_particles() {
    // The colours a confetti or fireworks preset brings are filled in as the emitter first plays,
    // which is a frame of play (a finish line's celebration).
    if (palette.empty() && (preset == "confetti" || preset == "fireworks")) palette.reserve(5);
    float r = rate, life = lifetime + lifetime_spread, every = duration;
    int b = burst;
    bool loops = looping;
    if (!preset.empty() && applied_preset_ != preset)
        if (const Preset* p = find_preset(preset)) {
            r = p->rate;
            b = p->burst;
            life = p->life + p->life_spread;
            every = p->duration;
            loops = p->looping;
        }
    // The most that can be alive at once: a life's worth of steady emission (and a few frames'
    // more, emitted before the oldest have aged out), and the bursts that land within one life.
    const float lives = std::max(life, 0.05f);
    float most = r * (lives + 0.05f) + 2.0f;
    if (b > 0) most += static_cast<float>(b) * (loops && every > 0.0f ? std::ceil(lives / every) + 1.0f : 1.0f);
    const float cap = static_cast<float>(std::max(0, max_particles));
    particles_.reserve(static_cast<std::size_t>(std::min(most, cap)));
}

void ParticleEmitter::Play() {
    playing_ = true;
    emitted_for_ = 0.0f;
    carry_ = 0.0f;
    Emit(burst);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() {
    particles_.clear();
    owed_count_ = 0;
}

const std::vector<Particle>& ParticleEmitter::particles() const {
    make_owed_moves();
    return particles_;
}

void ParticleEmitter::make_owed_moves() const {
    if (owed_count_ == 0) return;
    for (Particle& p : particles_) {
        for (std::uint32_t k = p.first_move; k < owed_count_; ++k) {
            p.velocity.y -= owed_[k].fall;
            p.position += p.velocity * owed_[k].dt;
        }
        p.first_move = 0;
    }
    owed_count_ = 0;
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, max_particles); ++i) spawn_one();
}

void ParticleEmitter::spawn_one() {
    Time& t = engine().time;
    const SceneObject& o = object();
    Particle p;
    glm::vec3 local(t.random_range(-box.x, box.x), t.random_range(-box.y, box.y), t.random_range(-box.z, box.z));
    p.position = o.transform_point(local);
    // A direction inside the cone around the object's up axis.
    float half = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    float cos_a = t.random_range(std::cos(half), 1.0f);
    float sin_a = std::sqrt(std::max(0.0f, 1.0f - cos_a * cos_a));
    float phi = t.random_range(0.0f, glm::two_pi<float>());
    glm::vec3 dir_local(sin_a * std::cos(phi), cos_a, sin_a * std::sin(phi));
    glm::vec3 dir = o.rotation() * dir_local;
    // Rain and snow fall: their "speed" points down the up axis.
    if (gravity > 0.0f && spread < 5.0f) dir = -dir;
    p.velocity = dir * speed * t.random_range(0.7f, 1.0f);
    p.life = std::max(0.05f, lifetime + t.random_range(-lifetime_spread, lifetime_spread));
    p.start_colour = palette.empty() ? colour : palette[static_cast<std::size_t>(t.random_range(0, static_cast<int>(palette.size())))];
    p.first_move = owed_count_;  // born after the moves owed so far
    particles_.push_back(p);
}

glm::vec4 ParticleEmitter::colour_of(const Particle& p) const {
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return palette.empty() ? glm::mix(p.start_colour, end_colour, k)
                           : glm::vec4(glm::vec3(p.start_colour), glm::mix(p.start_colour.a, end_colour.a, k));
}

float ParticleEmitter::size_of(const Particle& p) const {
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return size + (end_size - size) * k;
}

void ParticleEmitter::on_activate() {
    if (!preset.empty() && applied_preset_ != preset) apply_preset(preset);
    if (particles_.capacity() == 0) reserve_particles();  // a copy, or one made by code
    if (play_on_activate) Play();
}

void ParticleEmitter::on_deactivate() {
    playing_ = false;
    Clear();
}

void ParticleEmitter::on_frame() {
    float dt = engine().time.dt;
    if (dt <= 0.0f) return;
    // Age now, and drop the spent in the same pass, keeping the order; the move is owed. A snow or
    // rain emitter holds hundreds, and moving them every frame cost the weather levels a sixth of
    // their headless frame.
    if (owed_count_ == kOwedMoves) make_owed_moves();
    owed_[owed_count_++] = Move{dt, gravity * dt};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(kept), particles_.end());
    if (!playing_) return;
    emitted_for_ += dt;
    if (rate > 0.0f) {
        carry_ += rate * dt;
        int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (duration > 0.0f && emitted_for_ >= duration) {
        if (looping) {
            emitted_for_ = 0.0f;
            Emit(burst);
        } else {
            playing_ = false;
        }
    }
}

}  // namespace tf

using tf::ParticleEmitter;
TF_COMPONENT(ParticleEmitter) {
    TF_FIELD(preset);
    TF_FIELD(rate);
    TF_FIELD(burst);
    TF_FIELD(lifetime);
    TF_FIELD(lifetime_spread);
    TF_FIELD(speed);
    TF_FIELD(spread);
    TF_FIELD(box);
    TF_FIELD(size);
    TF_FIELD(end_size);
    TF_FIELD(colour);
    TF_FIELD(end_colour);
    TF_FIELD(palette);
    TF_FIELD(gravity);
    TF_FIELD(duration);
    TF_FIELD(looping);
    TF_FIELD(play_on_activate);
    TF_FIELD(max_particles);
    t.op("play", &ParticleEmitter::Play);
    t.op("stop", &ParticleEmitter::Stop);
    t.op("clear", &ParticleEmitter::Clear);
    t.op("emit", &ParticleEmitter::Emit);
}
