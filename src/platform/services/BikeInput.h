#pragma once
// The bike's controls read from keyboard and gamepad, each -1..1 (throttle and brake 0..1):
// throttle (up / w, right trigger, pad a), brake (down / s, left trigger, pad b), steer (left /
// right, a / d, left stick x) and lean (lshift forward / lctrl back, left stick y). "q" stays free:
// it fires the guns. On-screen buttons and scripts can push values too; each control takes the
// input of larger magnitude.
#include <string>
#include <vector>

namespace tf {

class Input;

struct BikeControls {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 left .. 1 right
    float lean = 0.0f;      // -1 back .. 1 forward
};

class BikeInput {
public:
    // Keys and buttons for each control; an axis name may carry a sign ("-left_y").
    struct Map {
        std::vector<std::string> throttle_keys{"up", "w"}, brake_keys{"down", "s"};
        std::vector<std::string> left_keys{"left", "a"}, right_keys{"right", "d"};
        std::vector<std::string> lean_forward_keys{"lshift"}, lean_back_keys{"lctrl"};
        std::vector<std::string> throttle_buttons{"a"}, brake_buttons{"b"};
        std::vector<std::string> throttle_axes{"trigger_right"}, brake_axes{"trigger_left"};
        std::vector<std::string> steer_axes{"left_x"}, lean_axes{"-left_y"};
        float dead_zone = 0.15f;
    };
    Map map;

    // The controls from the current input state.
    BikeControls read(const Input& input) const;
    // Controls from the running engine's input, combined with the pushed values of this frame.
    BikeControls controls() const;

    // On-screen buttons and scripts push a control value (kept until changed).
    void push(const BikeControls& c) { pushed_ = c; }
    const BikeControls& pushed() const { return pushed_; }

    void reset() { pushed_ = {}; map = Map{}; }

private:
    BikeControls pushed_;
};

BikeInput& bike_input();

}  // namespace tf
