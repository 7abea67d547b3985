/*
 * Measures the bike by riding it through scripted runs and compares the resulting figures with a
 * table of targets. Each run builds its own rig of ground and bike, sets the rider's inputs, and
 * lets the engine run frame by frame until a condition or a time limit ends it, while the rig
 * counts frames and ground distance. That clock also runs during settling and run-up, so it has to
 * be restarted where a measurement begins. The benchmark entry makes an engine, measures and
 * prints; the formatter reads the figures through the table's member pointers.
 */
#include "platform/bike/Handling.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "platform/app/App.h"
#include "platform/app/Runner.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/core/Engine.h"
#include "platform/physics/ConvexColliders.h"
#include "platform/physics/RigidBody.h"

namespace tf {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The rider's bike's body (as the bike template has it), on a flat ground of its own: long enough
// for every run along +Z, and no bigger, since rays lose precision against huge boxes.
class Rig {
public:
    explicit Rig(Engine& e) : engine_(e) {
        ground_ = e.create_object("HandlingGround");
        // The box is 1 high and centred at -0.5, so its top lies at height 0; along Z it reaches
        // from -200 to 800.
        ground_->set_position({0, -0.5f, 300});
        ground_->add_component<BoxCollider>()->size = {400, 1, 1000};
        SceneObject* o = e.create_object("HandlingBike");
        o->set_position({0, 0.2f, 0});
        auto* rb = o->add_component<RigidBody>();
        rb->mass = 200;
        rb->centerOfMass = {0, 0.45f, 0};
        auto* box = o->add_component<BoxCollider>();
        box->size = {0.35f, 0.5f, 1.5f};
        box->center = {0, 0.75f, 0};
        bike_ = o->add_component<MotorbikeController>();
        // In mode 2 the controller takes the values given to SetThrottle, SetBrake and SetSteer;
        // in mode 1 it would ignore them and the bike would not follow the script.
        bike_->SetControlMode(2);
        ride(1.0f);  // settled on its springs
        // rest_pitch_ is still 0 here, so pitch() gives the raw angle; from now on it is measured
        // against this one.
        rest_pitch_ = pitch();
    }
    ~Rig() {
        engine_.destroy(&bike_->object());
        engine_.destroy(ground_);
        engine_.run_frame(kFrame);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    MotorbikeController& bike() { return *bike_; }
    float speed() const { return bike_->speed; }
    float seconds() const { return static_cast<float>(frames_) * kFrame; }
    float distance() const { return distance_; }
    // Nose up positive, from where it rests.
    float pitch() const { return glm::degrees(std::asin(std::clamp(bike_->object().forward().y, -1.0f, 1.0f))) - rest_pitch_; }
    // Radians from -pi to pi, 0 along +Z, so it jumps when the bike turns through the -Z
    // direction.
    float heading() const {
        glm::vec3 f = bike_->object().forward();
        return std::atan2(f.x, f.z);
    }

    // Frames until `done` holds or `limit` seconds have passed; `each` runs before every frame.
    // True when `done` held.
    bool ride(float limit, const std::function<bool()>& done = {}, const std::function<void()>& each = {}) {
        // The limit is rounded to whole frames: 20 s is 1200 frames. A zero or negative limit runs
        // none.
        for (int i = 0, n = static_cast<int>(std::lround(limit / kFrame)); i < n; ++i) {
            // Tested before the frame, so a condition that already holds costs no time; the test
            // after the loop covers the last frame.
            if (done && done()) return true;
            if (each) each();
            glm::vec3 before = bike_->object().position();
            engine_.run_frame(kFrame);
            glm::vec3 step = bike_->object().position() - before;
            // Only movement along the ground counts, so bobbing on the springs adds no distance.
            distance_ += std::hypot(step.x, step.z);
            ++frames_;
        }
        return done && done();
    }
    void restart_clock() {
        frames_ = 0;
        distance_ = 0.0f;
    }
    // Throttle that holds `kmh`.
    void cruise(float kmh) { bike_->SetThrottle(std::clamp((kmh - speed()) / 8.0f + 0.15f, 0.0f, 1.0f)); }

    // Radius of the path at full steer, steady after `settle` seconds: distance over heading change.
    float turn_radius(const std::function<void()>& each) {
        bike_->SetSteer(1.0f);
        // The first 3 s let steering and lean build up and are thrown away by the clock restart.
        ride(3.0f, {}, each);
        restart_clock();
        float turned = 0.0f, last = heading();
        ride(3.0f, {}, [&] {
            each();
            float h = heading();
            float d = h - last;
            // Undoes the jump at half a turn: from 3.1 to -3.1 the difference is -6.2, which
            // becomes about 0.08, the real small turn.
            if (d > glm::pi<float>()) d -= glm::two_pi<float>();
            if (d < -glm::pi<float>()) d += glm::two_pi<float>();
            turned += std::abs(d);
            last = h;
        });
        // Arc length over angle: 50 m ridden while turning 2.5 rad is a radius of 20 m. A bike
        // that hardly turned gives 0, which is below both turn targets and shows as missed.
        return turned > 1e-3f ? distance() / turned : 0.0f;
    }

private:
    Engine& engine_;
    SceneObject* ground_ = nullptr;
    MotorbikeController* bike_ = nullptr;
    int frames_ = 0;
    float distance_ = 0.0f;
    float rest_pitch_ = 0.0f;
};

// Leaves the bike rolling with the throttle shut and the clock at zero. If 100 km/h is not reached
// within 20 s, the run goes on from whatever speed it has.
void up_to_100(Rig& r) {
    r.bike().SetThrottle(1.0f);
    r.ride(20.0f, [&] { return r.speed() >= 100.0f; });
    r.bike().SetThrottle(0.0f);
    r.restart_clock();
}

constexpr float kStands = 1.0f;  // km/h

int run_handling_bench(const AppOptions& options) {
    Engine engine(options.assets_dir.empty() ? default_assets_dir() : options.assets_dir);
    set_current_engine(&engine);
    HandlingFigures f = measure_handling(engine);
    std::printf("handling: the rider's bike on flat ground, frames of 1/60 s, physics step %.3f s\n",
                engine.time.fixed_step);
    std::printf("%s", format_handling(f).c_str());
    // Cleared before the local engine is destroyed on return, so the current engine never points
    // at a dead one.
    set_current_engine(nullptr);
    return 0;
}

[[maybe_unused]] const bool handling_registered = [] {
    register_benchmark("handling", run_handling_bench);
    return true;
}();

}  // namespace

// Built on the first call and kept, so the reference stays valid; the order here is the order of
// the printed lines.
const std::vector<HandlingTarget>& handling_targets() {
    static const std::vector<HandlingTarget> targets = {
        {"0-100 km/h", "s", &HandlingFigures::zero_to_100_s, 2.5f, 4.0f},
        {"top speed", "km/h", &HandlingFigures::top_speed_kmh, 105.0f, 112.0f},
        {"coast-down from 100 km/h", "m", &HandlingFigures::coast_100_m, 85.0f, 120.0f},
        {"5 s off the throttle at top", "m", &HandlingFigures::coast_top_5s_m, 85.0f, 105.0f},
        {"stopping from 100 km/h", "m", &HandlingFigures::stop_100_m, 26.0f, 34.0f},
        {"turn radius at 60 km/h", "m", &HandlingFigures::turn_60_m, 11.0f, 18.0f},
        {"turn radius at top speed", "m", &HandlingFigures::turn_top_m, 35.0f, 55.0f},
        {"nose dive braking", "deg", &HandlingFigures::brake_dive_deg, 2.0f, 8.0f},
        {"squat pulling away", "deg", &HandlingFigures::throttle_squat_deg, 1.0f, 6.0f},
    };
    return targets;
}

HandlingFigures measure_handling(Engine& engine) {
    HandlingFigures f;
    {
        // Each run has its own block so that its rig is destroyed before the next one puts its
        // ground and bike in the same place.
        Rig r(engine);
        r.bike().SetThrottle(1.0f);
        r.restart_clock();
        // The squat starts at 0 and takes the largest pitch seen before each frame, so only
        // nose-up angles count.
        if (r.ride(20.0f, [&] { return r.speed() >= 100.0f; }, [&] { f.throttle_squat_deg = std::max(f.throttle_squat_deg, r.pitch()); }))
            f.zero_to_100_s = r.seconds();
        // Fills the run up to 15 s in all: after 3.2 s to 100 km/h it rides 11.8 s more. If the
        // first ride used its full 20 s the limit is negative and no frame is run.
        r.ride(15.0f - r.seconds());
        f.top_speed_kmh = r.speed();
        r.bike().SetThrottle(0.0f);
        r.restart_clock();
        r.ride(5.0f);
        f.coast_top_5s_m = r.distance();
    }
    {
        Rig r(engine);
        up_to_100(r);
        r.ride(60.0f, [&] { return r.speed() < kStands; });
        f.coast_100_m = r.distance();
    }
    {
        Rig r(engine);
        up_to_100(r);
        r.bike().SetBrake(1.0f);
        // Pitch is positive with the nose up, so it is negated to make a dive positive.
        r.ride(20.0f, [&] { return r.speed() < kStands; }, [&] { f.brake_dive_deg = std::max(f.brake_dive_deg, -r.pitch()); });
        f.stop_100_m = r.distance();
    }
    {
        Rig r(engine);
        // Has to run before every frame, as the throttle depends on the speed: 52 km/h or less
        // gives full throttle, 60 gives 0.15, and from 61.2 it is shut.
        auto hold_60 = [&] { r.cruise(60.0f); };
        r.ride(10.0f, [&] { return r.speed() >= 59.5f; }, hold_60);
        r.ride(2.0f, {}, hold_60);
        f.turn_60_m = r.turn_radius(hold_60);
    }
    {
        Rig r(engine);
        r.bike().SetThrottle(1.0f);
        r.ride(15.0f);
        // The throttle stays open from above, so nothing is needed per frame; an empty lambda is
        // passed because turn_radius calls it without checking.
        f.turn_top_m = r.turn_radius([] {});
    }
    return f;
}

std::string format_handling(const HandlingFigures& f) {
    std::string out;
    char line[160];
    for (const HandlingTarget& t : handling_targets()) {
        float v = f.*t.figure;
        // Both ends of the range count as met.
        bool met = v >= t.low && v <= t.high;
        std::snprintf(line, sizeof line, "  %-26s %7.1f %-4s  target %.1f-%.1f%s\n", t.name, v, t.unit, t.low, t.high,
                      met ? "" : "  MISSED");
        out += line;
    }
    return out;
}

}  // namespace tf
