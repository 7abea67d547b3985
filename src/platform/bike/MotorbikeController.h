#pragma once
// The motorbike controller of the bike physics kit: drives the RigidBody on its object from the
// rider's input with a two-wheel ray suspension, tyre grip, a motor and an upright stabiliser that
// leans the bike into turns. Switched off, no rider input reaches the bike (it rolls on, wheels and
// stabiliser still working). See docs/engine-physics.md.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Static.h"
#include "platform/physics/RigidBody.h"

namespace tf {

enum class ControlMode { simple = 1, touch = 2 };

class MotorbikeController : public Component {
public:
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

private:
    void read_keys();
    void step(float dt);
    void update_sounds(float dt);
    void attach();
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
    float revs_ = 0.0f;  // 0 idle .. 1 the redline, lagging the throttle like a real motor
    // The volume each motor source was given in the scene: the loudest the kit lets it get.
    struct Level {
        const AudioSource* source = nullptr;
        float volume = 1.0f;
    };
    Level idle_level_, high_level_;
};

}  // namespace tf
