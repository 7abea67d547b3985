#pragma once
// A simple particle effect: explosions, fire, rain, snow, confetti, fireworks. Particles move in
// world space under gravity, fade over their life and are simulated in game time with the game's
// seeded randomness, so headless runs repeat exactly.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

// A particle ages every frame; its colour and size follow from its age, worked out only when it
// is drawn (ParticleEmitter::colour_of, size_of), and its moves are made when it is looked at
// (ParticleEmitter::particles), so a headless run neither fades nor moves what nobody sees.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 start_colour{1.0f};
    float age = 0.0f;
    float life = 1.0f;
    std::uint32_t first_move = 0;  // the first of its emitter's owed moves that is its own
};

class ParticleEmitter : public Component {
public:
    // A preset sets every tuning field below on the first activation (colours only while they are
    // still white), so a scene entry names a preset or tunes by hand, not both.
    std::string preset;        // "explosion", "fire", "smoke", "rain", "snow", "confetti", "fireworks", "sparks",
                               // "muzzle_flash", "dust"
    float rate = 20.0f;        // particles per second while playing
    int burst = 0;             // particles emitted at once on Play
    float lifetime = 1.5f;
    float lifetime_spread = 0.3f;
    float speed = 3.0f;
    float spread = 30.0f;      // cone half angle around the object's up axis, degrees; 180 = all round
    glm::vec3 box{0.0f};       // emission volume half sizes (rain and snow fall from a wide box)
    float size = 0.2f;
    float end_size = 0.2f;
    glm::vec4 colour{1.0f};
    glm::vec4 end_colour{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<glm::vec4> palette;  // when set, each particle picks one (confetti)
    float gravity = 0.0f;      // metres per second squared, downwards
    float duration = 0.0f;     // seconds of emission per Play; 0 = until Stop
    bool looping = true;
    bool play_on_activate = true;
    int max_particles = 500;

    void Play();
    void Stop();   // stops emitting; living particles finish
    void Clear();  // removes every particle
    void Emit(int count);
    void apply_preset(const std::string& name);  // unknown names are refused with a log line
    // Makes room for as many particles as the effect can have alive at once, so that playing it
    // (a pooled impact, a wreck's fire) allocates nothing. The scene's emitters do this as it loads.
    void reserve_particles();

    bool playing() const { return playing_; }
    bool alive() const { return playing_ || !particles_.empty(); }
    // The particles as they stand now (every move owed made first).
    const std::vector<Particle>& particles() const;
    // A particle's colour and size now: the start ones fade to the end ones over its life; palette
    // particles keep their hue and only fade.
    glm::vec4 colour_of(const Particle& p) const;
    float size_of(const Particle& p) const;

    void on_activate() override;
    void on_deactivate() override;
    void on_frame() override;

private:
    void spawn_one();
    void make_owed_moves() const;
    // The frames' moves not made yet, oldest first: each a frame time and the fall of the speed in
    // it. Made, in the same order and so to the same numbers, when the particles are looked at or
    // when the list is full; a particle that dies before then is never moved at all.
    struct Move {
        float dt, fall;
    };
    static constexpr std::uint32_t kOwedMoves = 256;
    mutable std::array<Move, kOwedMoves> owed_{};
    mutable std::uint32_t owed_count_ = 0;
    mutable std::vector<Particle> particles_;
    bool playing_ = false;
    float emitted_for_ = 0.0f;
    float carry_ = 0.0f;
    std::string applied_preset_;
};

}  // namespace tf
