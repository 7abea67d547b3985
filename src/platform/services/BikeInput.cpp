/*
 * Merges keys, buttons, axes and the values in `pushed_` into one BikeControls. read() translates
 * the devices through `map`, and controls() lays the pushed values over that result. In each
 * channel the value of larger magnitude wins, so a source at rest never cancels an active one.
 */
#include "platform/services/BikeInput.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace tf {

namespace {

[[maybe_unused]] const bool bike_input_registered = [] {
    register_static_reset([] { bike_input().reset(); });
    return true;
}();

bool any_key(const Input& in, const std::vector<std::string>& keys) {
    for (const auto& k : keys)
        if (in.key(k)) return true;
    return false;
}

bool any_button(const Input& in, const std::vector<std::string>& buttons) {
    for (const auto& b : buttons)
        if (in.button(b)) return true;
    return false;
}

// The axis of largest magnitude past the dead zone ("-name" flips its sign).
float axis_value(const Input& in, const std::vector<std::string>& axes, float dead_zone) {
    // Stays 0 when no axis passes the dead zone. With a dead zone of 0.2, axes at -0.3 and 0.5
    // give 0.5, not rescaled.
    float best = 0.0f;
    for (const auto& a : axes) {
        bool flip = !a.empty() && a[0] == '-';
        float v = in.axis(flip ? std::string_view(a).substr(1) : std::string_view(a));
        if (flip) v = -v;
        if (std::fabs(v) > dead_zone && std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// A tie keeps `a`, so a steering key at 1 beats an axis at -1.
float larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }
float clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

BikeInput& bike_input() {
    static BikeInput b;
    return b;
}

BikeControls BikeInput::read(const Input& in) const {
    BikeControls c;
    c.throttle = any_key(in, map.throttle_keys) || any_button(in, map.throttle_buttons) ? 1.0f : 0.0f;
    // Negative readings become 0, so one axis can serve throttle and, with "-" before its name,
    // brake.
    c.throttle = larger(c.throttle, clamp(axis_value(in, map.throttle_axes, map.dead_zone), 0.0f, 1.0f));
    c.brake = any_key(in, map.brake_keys) || any_button(in, map.brake_buttons) ? 1.0f : 0.0f;
    c.brake = larger(c.brake, clamp(axis_value(in, map.brake_axes, map.dead_zone), 0.0f, 1.0f));
    // Holding both directions gives 0, which leaves the axis to decide.
    float keys_steer = (any_key(in, map.right_keys) ? 1.0f : 0.0f) - (any_key(in, map.left_keys) ? 1.0f : 0.0f);
    c.steer = clamp(larger(keys_steer, axis_value(in, map.steer_axes, map.dead_zone)), -1.0f, 1.0f);
    float keys_lean = (any_key(in, map.lean_forward_keys) ? 1.0f : 0.0f) - (any_key(in, map.lean_back_keys) ? 1.0f : 0.0f);
    c.lean = clamp(larger(keys_lean, axis_value(in, map.lean_axes, map.dead_zone)), -1.0f, 1.0f);
    return c;
}

BikeControls BikeInput::controls() const {
    BikeControls c;
    // Without a running engine only the pushed values count.
    if (Engine* e = engine_if_running()) c = read(e->input);
    c.throttle = larger(c.throttle, clamp(pushed_.throttle, 0.0f, 1.0f));
    c.brake = larger(c.brake, clamp(pushed_.brake, 0.0f, 1.0f));
    c.steer = larger(c.steer, clamp(pushed_.steer, -1.0f, 1.0f));
    c.lean = larger(c.lean, clamp(pushed_.lean, -1.0f, 1.0f));
    return c;
}

}  // namespace tf
