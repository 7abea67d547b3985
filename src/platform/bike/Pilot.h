#pragma once
// The autoplay pilot: a development and demonstration tool that rides the rider's bike the way a
// good player would, through the player's own controls only (throttle, brake, steering and the
// pitch buttons, pushed into the bike's control input as on-screen buttons are). It follows the
// active level's route (an active object named "PilotRoute" carrying a WaypointPath), looks ahead
// along it, brakes for the bends it sees coming, hangs back behind the enemy vehicle in front so
// the guns reach it, steers round wrecks, and keeps the bike level in the air. It changes nothing
// else: the game cannot tell it from a player.
//
// One per engine (an engine module), off until `--pilot` or the script command `pilot on`. It works
// at the start of each frame, from the state the last frame left, like a player reacting to what
// is on screen; headless runs stay deterministic.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

namespace tf {

class MotorbikeController;
class WaypointPath;

class Pilot : public EngineSystem {
public:
    explicit Pilot(Engine& e) : engine_(e) {}
    ~Pilot() override;

    void set_on(bool on);
    bool on() const { return on_; }

    // What it is doing, for scripts and the inspector.
    const SceneObject* route() const { return route_object_.get(); }
    float along() const { return along_; }          // metres along the route
    float offset() const { return offset_; }        // metres from the route's line (right positive)
    float target_speed() const { return target_kmh_; }  // km/h it aims at now
    float pitch() const { return pitch_; }          // degrees the bike's nose is up, as it sees it

    void on_frame_begin() override;
    void on_scene_loaded() override;

    // The speeds a bike can hold along `curvature` (1/m per sample, `step` metres apart), braking
    // at `braking` m/s^2 for what comes; the last sample is a stop. Public for the unit tests.
    static void speed_profile(const std::vector<float>& curvature, float step, float lateral, float braking, float top,
                              std::vector<float>& out);

private:
    struct Sample {
        glm::vec3 position;
        glm::vec3 right;   // across the route, horizontal
        float slope;       // rise per metre
        float speed;       // m/s the bike may have here
    };
    // An enemy vehicle body the pilot keeps an eye on (alive while tagged "enemy", a wreck after).
    struct Watched {
        Ref<SceneObject> body;
        std::size_t index = 0;  // its nearest route sample, searched from here
        float along = 0.0f;
        float seen_at = -1.0f;  // clock of `along`
        float speed = 0.0f;     // m/s along the route
        float stood = 0.0f;     // seconds it has stood
        float held = 0.0f;      // seconds the bike has been held behind it while it was parked
        float waited = 0.0f;    // seconds the bike has stood behind it while it stood too
        bool given_up = false;  // it never came into reach: ridden past like any other obstacle
    };

    MotorbikeController* find_bike();
    bool find_route();
    void build_route(WaypointPath& path);
    void watch_vehicles();
    void watch(SceneObject& body);  // keeps an eye on it, once
    std::size_t nearest(const glm::vec3& p, std::size_t from, bool everywhere) const;
    float along_at(const glm::vec3& p, std::size_t i, float* lateral) const;
    const Sample& sample_at(float along) const;
    bool sighted(const glm::vec3& at, const glm::quat& rot, float lateral, float gap) const;
    float sighted_gap(const glm::vec3& at, const glm::quat& rot, float lateral, bool parked) const;
    float follow_speed(const glm::vec3& at, const glm::quat& rot, float bike_speed, float clock, float dt);
    float avoid_offset(float& limit);
    void drive(MotorbikeController& bike);
    void watch_headway(float want, float dt);
    void release();

    Engine& engine_;
    bool on_ = false;
    bool told_no_route_ = false;
    long long frames_ = 0;
    long long next_bike_search_ = 0, next_route_search_ = 0;  // frames

    Ref<MotorbikeController> bike_;
    Ref<SceneObject> route_object_;
    // Every active "PilotRoute" path as the last walk found them, and the engine's count of scene
    // changes then: the walk is made again only when the count moved.
    static constexpr std::uint64_t kNeverLooked = ~std::uint64_t{0};
    std::vector<Ref<WaypointPath>> routes_;
    std::uint64_t routes_seen_ = kNeverLooked;
    std::vector<Sample> route_;
    std::vector<float> curvature_, speeds_;  // scratch for building the route, kept for its memory
    std::vector<Watched> watched_;
    long long copies_seen_ = -1;  // the engine's count of object copies at the last look for vehicles
    std::size_t index_ = 0;
    float along_ = 0.0f, offset_ = 0.0f, target_kmh_ = 0.0f, pitch_ = 0.0f;
    float swerve_ = 0.0f;  // the sideways offset it rides at to pass a wreck
    // After a stunt has had the bike (a flip, a rail) or a jump, a bike set down off its line or
    // askew rides slower until it has settled back on the line, as a player would before the
    // next plank.
    bool set_down_ = false, settling_ = false;
    float air_time_ = 0.0f;     // seconds off the ground
    float settled_for_ = 0.0f;  // seconds it has been back on the line
    float headway_along_ = 0.0f;  // the furthest along it has got since its last fresh start
    float stalled_for_ = 0.0f;    // seconds since, while it meant to ride
    float rebase_for_ = 0.0f;     // seconds left after pressing respawn before it counts again
};

}  // namespace tf
