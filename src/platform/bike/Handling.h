#pragma once
// The bike's handling as a few figures a player feels, measured by riding the kit's bike on flat
// ground in the engine it is given (its physics step, fixed 1/60 s frames): the tuning is judged
// by these, printed by `trailfire bench handling` and held to their targets by the tests.
#include <string>
#include <vector>

namespace tf {

class Engine;
class MotorbikeController;

struct HandlingFigures {
    float zero_to_100_s = 0.0f;     // full throttle from a standstill; 0 when never reached
    float top_speed_kmh = 0.0f;     // after 15 s of full throttle
    float coast_100_m = 0.0f;       // off the throttle from 100 km/h until it stands
    float coast_top_5s_m = 0.0f;    // off the throttle at top speed, in the next 5 s
    float stop_100_m = 0.0f;        // full brake from 100 km/h until it stands
    float turn_60_m = 0.0f;         // radius at full steer, held at 60 km/h
    float turn_top_m = 0.0f;        // radius at full steer and full throttle
    float brake_dive_deg = 0.0f;    // most nose-down pitch while braking from 100 km/h
    float throttle_squat_deg = 0.0f;  // most nose-up pitch pulling away
};

// What the tuning aims at: the feel of an arcade bike on a phone, quick off the line, slowing
// plainly off the throttle, and turning tighter at full speed than the levels' tightest bends
// (about 65 m).
struct HandlingTarget {
    const char* name;
    const char* unit;
    float HandlingFigures::*figure;
    float low, high;
};
const std::vector<HandlingTarget>& handling_targets();

// Rides fresh bikes (the rider's bike body with the kit's default tuning) through each run on a
// flat ground of its own, and removes what it made. Needs the engine to be the current one.
HandlingFigures measure_handling(Engine& engine);

// One line per target: the figure, the target range and whether it is met.
std::string format_handling(const HandlingFigures& f);

}  // namespace tf
