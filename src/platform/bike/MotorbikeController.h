#pragma once
// The motorbike controller of the bike physics kit: drives the RigidBody on its object from the
// rider's input with a two-wheel ray suspension, tyre grip, a motor and an upright stabiliser that
// leans the bike into turns. Switched off, no rider input reaches the bike (it rolls on, wheels and
// stabiliser still working). See docs/engine-physics.md.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Static.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/ActionList.h"

namespace tf {

inline constexpr float kKmh = 3.6f;  // km/h in one m/s

enum class ControlMode { simple = 1, touch = 2 };

class MotorbikeController : public Component {
public:
    MotorbikeController();

    // ---- what the game reads and writes ----
    int controlMode = 1;            // 1 simple (keyboard, gamepad), 2 touch (on-screen buttons)
    float speed = 0.0f;             // km/h along the bike's heading (negative backwards)
    bool grounded = false;          // a wheel touches the ground
    glm::vec3 lastPosition{0.0f};   // written by the game (pick-ups); kept for respawns
    float soundInterval = 3.0f;     // seconds between stunt exclamations
    double nextSoundTime = 0.0;     // game clock after which the next exclamation may sound
    float airborneHeight = 7.0f;    // a drop below the bike deeper than this counts as high air
    Ref<AudioSource> motorHigh;     // high revs
    Ref<AudioSource> motorIdle;     // idle
    Ref<AudioSource> landingSound;  // a thump when the wheels come down from the air, or a fall
    Ref<AudioSource> skidSound;     // looped while the tyres slide or lock; its volume is the loudest

    // ---- falls and resets ----
    bool crashed = false;           // knocked over: no drive, no stabiliser until the kit resets it
    int crashes = 0;                // falls since the scene began (scripts read it)
    float crashImpact = 8.0f;       // m/s of speed lost in one blow (a wall, a rock) that knocks the bike over
    float crashLandingAngle = 50.0f;  // degrees off the ground's upright at touchdown that throws it
    float resetDelay = 1.6f;        // seconds on the ground before the kit puts the bike back on its wheels
    float fallLimit = -60.0f;       // world height below which the bike has left the world
    ActionList onFallOut;           // run once when it falls below; empty: the kit resets the bike itself

    // ---- tuning (scene data) ----
    float topSpeed = 110.0f;        // km/h
    float acceleration = 11.0f;     // m/s^2 at standstill
    float brakeDeceleration = 9.0f; // m/s^2 at full brake, on top of the engine braking
    float engineBraking = 4.0f;     // m/s^2 off the throttle at top speed, half of it at a crawl
    float rollingResistance = 0.5f; // m/s^2, always, until the bike stands
    float reverseSpeed = 15.0f;     // km/h
    float turnRate = 1.6f;          // rad/s of heading change at full steer, low speed
    float cornering = 17.0f;        // m/s^2 sideways the tyres hold at full steer, at speed
    float weightTransfer = 0.35f;   // how far below the centre of mass the drive and brakes push (of its height)
    float maxLean = 45.0f;          // degrees
    float wheelBase = 1.4f;         // distance between the wheel contacts
    float wheelRadius = 0.33f;
    float suspensionLength = 0.35f; // travel below the mounts at rest
    glm::vec3 wheelMount{0.0f, 0.55f, 0.0f};  // local point midway between the suspension mounts
    float suspensionStiffness = 0.0f;  // N/m per wheel; 0: from the body's mass
    float suspensionDamping = 0.0f;    // N s/m per wheel; 0: from the body's mass
    float grip = 12.0f;             // how fast sideways sliding is stopped (1/s)
    float airPitchRate = 3.0f;      // rad/s^2 of pitch from the lean input in the air
    float stabiliser = 40.0f;       // upright stiffness (1/s^2)

    // ---- rider input (touch buttons call these; the simple mode reads the keys itself) ----
    void SetThrottle(float v);      // 0..1
    void SetBrake(float v);         // 0..1; brakes, then reverses once stopped
    void SetSteer(float v);         // -1 left .. 1 right
    void SetLean(float v);          // -1 back .. 1 forward (pitch in the air)
    void SetControlMode(int mode);
    void AirborneCheck();           // the periodic check; runs on its own schedule
    void Crash();                   // knock the bike over now (as a hard blow would)
    void ResetBike();               // put it back on its wheels at its last safe place, stopped
    // The game put the bike here (a respawn): the safe places before it are of no use any more,
    // and a fall from now on must not take the bike back to where it was before.
    void placed(const glm::vec3& position, float yaw_degrees);
    void AfterFall();               // the delayed call after a fall or a drop out of the world

    // Raised by the airborne check of any bike when it is high in the air and its next-sound time
    // has passed (the game's stunt exclamation listens to it).
    TF_STATIC(MotorbikeController, Event<>, high_in_the_air);

    RigidBody* body() const { return body_.get(); }
    int airborne_checks() const { return airborne_checks_; }
    float throttle() const { return throttle_; }
    float steer() const { return steer_; }
    float lean() const { return lean_; }
    float lean_angle() const { return lean_angle_; }  // current roll, degrees (right positive)
    float revs() const { return revs_; }

    void on_create() override;
    void on_activate() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_deactivate() override;
    void on_destroy() override;
    void on_contact(const Contact& contact) override;

private:
    void read_keys();
    void step(float dt);
    void update_sounds(float dt);
    void attach();
    void fall(const char* why);
    void watch_falls(btRigidBody& b, const glm::vec3& up, const glm::vec3& n, float dt);
    void remember_safe_place(const glm::vec3& origin, const glm::vec3& heading, const glm::vec3& n, float dt);
    void detach();

    Ref<RigidBody> body_;
    bool hooked_ = false;
    bool schedule_started_ = false;
    int airborne_checks_ = 0;
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f, lean_ = 0.0f;
    float touch_throttle_ = 0.0f, touch_brake_ = 0.0f, touch_steer_ = 0.0f, touch_lean_ = 0.0f;
    float steer_smoothed_ = 0.0f;
    float lean_angle_ = 0.0f;
    float air_time_ = 0.0f;
    float skid_ = 0.0f;  // 0 gripping .. 1 sliding hard, for the skid sound
    // Falls: the velocity at the previous step (a blow is a sudden change of it with a new contact
    // in between), how long the bike has lain tipped, how long since it fell.
    glm::vec3 last_velocity_{0.0f}, last_com_{0.0f};
    bool touched_ = false, fell_out_ = false, fall_out_handled_ = false, was_grounded_ = false;
    float tipped_time_ = 0.0f, safe_clock_ = 0.0f, landing_speed_ = 0.0f;
    struct SafePlace {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;   // degrees about +Y
        float age = 0.0f;   // seconds since it was taken
    };
    static constexpr std::size_t kSafePlacesKept = 24;  // six seconds of riding
    std::vector<SafePlace> safe_;  // newest last, a few seconds of them (room made at creation)
    // A fall within this much riding time of a reset is a quick one (seconds).
    static constexpr float kQuickFall = 3.0f;
    float since_reset_ = kQuickFall;  // riding time since the last reset
    float reset_age_ = 0.0f;          // the age the place it was put back at had then
    bool has_spawn_ = false;
    SafePlace spawn_;
    float revs_ = 0.0f;  // 0 idle .. 1 the redline, lagging the throttle like a real motor
    // The volume each motor source was given in the scene: the loudest the kit lets it get.
    struct Level {
        const AudioSource* source = nullptr;
        float volume = 1.0f;
    };
    Level idle_level_, high_level_, skid_level_;
    float skid_heard_ = 0.0f;
};

}  // namespace tf
