#pragma once
// Game and real time, the fixed physics step and seeded randomness.
#include <cstdint>
#include <random>

namespace tf {

struct Time {
    // Global time scale (>= 0). 0 freezes game time: no fixed steps, delayed calls and game-time
    // waits stand still; real-time waits go on.
    float time_scale = 1.0f;
    double clock = 0.0;            // game clock (scaled), seconds
    float dt = 0.0f;               // this frame's game time
    double real_clock = 0.0;       // unscaled clock
    float real_dt = 0.0f;          // this frame's real time, clamped after a long stall
    std::uint64_t frame = 0;       // frames started so far
    float fixed_step = 0.01f;      // game seconds per physics step
    int max_fixed_steps = 10;      // per frame; the rest of a long frame is dropped
    float max_real_dt = 0.1f;      // stall clamp
    double fixed_accumulator = 0.0;

    std::mt19937 rng{12345u};
    void seed(std::uint32_t s) { rng.seed(s); }
    // Uniform integer in [min, max); returns min when the range is empty.
    int random_range(int min, int max);
    // Uniform float in [min, max].
    float random_range(float min, float max);

    void set_time_scale(float s) { time_scale = s < 0.0f ? 0.0f : s; }
};

}  // namespace tf
