#include "platform/bike/MotorbikeController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include <glm/gtc/constants.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/BikeInput.h"

namespace tf {

namespace {

constexpr float kFirstCheck = 1.0f;
constexpr float kCheckPeriod = 0.5f;

// Inertia about a world axis, from the body's inverse inertia tensor.
float inertia_about(const btRigidBody& b, const glm::vec3& axis) {
    float inv = glm::dot(axis, gl(b.getInvInertiaTensorWorld() * bt(axis)));
    return inv > 1e-9f ? 1.0f / inv : 0.0f;
}

}  // namespace

void MotorbikeController::SetThrottle(float v) { touch_throttle_ = std::clamp(v, 0.0f, 1.0f); }
void MotorbikeController::SetBrake(float v) { touch_brake_ = std::clamp(v, 0.0f, 1.0f); }
void MotorbikeController::SetSteer(float v) { touch_steer_ = std::clamp(v, -1.0f, 1.0f); }
void MotorbikeController::SetLean(float v) { touch_lean_ = std::clamp(v, -1.0f, 1.0f); }

void MotorbikeController::SetControlMode(int mode) {
    if (mode != 1 && mode != 2) {
        log::warn("MotorbikeController on '{}': control mode {} is not 1 (simple) or 2 (touch)", object().path(), mode);
        return;
    }
    controlMode = mode;
}

// Made with the scene: a bike of a later wave is created in the middle of play.
MotorbikeController::MotorbikeController() { safe_.reserve(kSafePlacesKept); }

void MotorbikeController::on_create() { body_ = object().get_component_in_parent<RigidBody>(); }

void MotorbikeController::on_activate() {
    attach();
    if (!schedule_started_) {
        // One schedule from the moment the bike starts riding; switching off and on keeps it.
        schedule_started_ = true;
        call_later(&MotorbikeController::AirborneCheck, kFirstCheck);
    }
}

void MotorbikeController::on_first_frame() {
    lastPosition = object().position();
    // Until the bike has ridden somewhere safe, a reset puts it back where it started.
    SceneObject& carrier = body_ ? body_->object() : object();
    glm::vec3 f = carrier.forward();
    spawn_ = {carrier.position(), glm::degrees(std::atan2(f.x, f.z)), 0.0f};
    has_spawn_ = true;
}

void MotorbikeController::on_contact(const Contact&) { touched_ = true; }

void MotorbikeController::on_deactivate() {
    throttle_ = brake_ = steer_ = lean_ = 0.0f;
    // Switched off on an active object the bike still rolls on its wheels; only rider input stops.
    if (!object().active_in_scene()) detach();
}

void MotorbikeController::on_destroy() { detach(); }

void MotorbikeController::attach() {
    if (!body_) body_ = object().get_component_in_parent<RigidBody>();
    Engine* e = engine_if_running();
    PhysicsWorld* world = e ? e->system<PhysicsWorld>() : nullptr;
    if (!world) return;
    world->add_step_hook(*this, [this](float dt) { step(dt); });
    hooked_ = true;
}

void MotorbikeController::detach() {
    if (!hooked_) return;
    hooked_ = false;
    if (Engine* e = engine_if_running())
        if (PhysicsWorld* w = e->system<PhysicsWorld>()) w->remove_step_hook(*this);
}

void MotorbikeController::read_keys() {
    // Keyboard, gamepad and the values pushed by the pilot come through the one control mapping
    // the game uses everywhere.
    BikeControls c = bike_input().controls();
    if (controlMode == 2) {
        // Touch control takes the on-screen buttons, and the keyboard and gamepad still work, so
        // a bike in touch mode can be ridden from a desktop; a held button wins over the keys.
        throttle_ = std::max(touch_throttle_, c.throttle);
        brake_ = std::max(touch_brake_, c.brake);
        steer_ = touch_steer_ != 0.0f ? touch_steer_ : c.steer;
        lean_ = touch_lean_ != 0.0f ? touch_lean_ : c.lean;
        return;
    }
    throttle_ = c.throttle;
    brake_ = c.brake;
    steer_ = c.steer;
    lean_ = c.lean;
}

void MotorbikeController::on_frame() {
    read_keys();
    update_sounds(engine().time.dt);
}

namespace {

// The scene's volume of a motor source is its ceiling; remembered the first time the kit sees it,
// since from then on the kit writes the volume every frame.
float ceiling(const AudioSource& s, const AudioSource*& seen, float& volume) {
    if (seen != &s) {
        seen = &s;
        volume = s.volume;
    }
    return volume;
}

void keep_looping(AudioSource& s) {
    if (!s.is_playing() && s.clip) {
        s.loop = true;
        s.Play();
    }
}

}  // namespace

void MotorbikeController::update_sounds(float dt) {
    // The revs follow the road speed with the wheels down, the throttle alone with them in the air
    // (or spinning at a standstill), and lag the way a motor does: quick to rise, slower to fall.
    const float road = std::clamp(std::abs(speed) / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
    const float free = grounded ? 0.35f * throttle_ : throttle_;
    const float target = std::max(road, free);
    const float rate = target > revs_ ? 4.0f : 2.0f;
    revs_ += (target - revs_) * std::min(1.0f, dt * rate);
    // Equal-power cross-fade from the idle hum to the revving motor; on the throttle the revving
    // one is louder than coasting at the same revs.
    const float mix = std::clamp((revs_ - 0.05f) / 0.45f, 0.0f, 1.0f);
    const float fade = mix * glm::half_pi<float>();
    if (AudioSource* high = motorHigh.get(); high && high->active_and_enabled()) {
        float top = ceiling(*high, high_level_.source, high_level_.volume);
        high->set_volume(top * std::sin(fade) * (0.75f + 0.25f * throttle_));
        high->pitch = 0.7f + 0.8f * revs_;
        keep_looping(*high);
    }
    if (AudioSource* skid = skidSound.get(); skid && skid->active_and_enabled()) {
        float top = ceiling(*skid, skid_level_.source, skid_level_.volume);
        skid_heard_ += (skid_ - skid_heard_) * std::min(1.0f, dt * 12.0f);
        skid->set_volume(top * skid_heard_);
        skid->pitch = 0.9f + 0.2f * skid_heard_;
        if (skid_heard_ > 0.03f) keep_looping(*skid);
        else if (skid->is_playing()) skid->Stop();
    }
    if (AudioSource* idle = motorIdle.get(); idle && idle->active_and_enabled()) {
        float top = ceiling(*idle, idle_level_.source, idle_level_.volume);
        idle->set_volume(top * std::cos(fade));
        idle->pitch = 1.0f + 0.6f * revs_;
        keep_looping(*idle);
    }
}

void MotorbikeController::AirborneCheck() {
    ++airborne_checks_;
    call_later(&MotorbikeController::AirborneCheck, kCheckPeriod);
    Engine& e = engine();
    auto* world = e.system<PhysicsWorld>();
    if (!world || !object().active_in_scene()) return;
    RayOptions options;
    options.ignore = &object();
    auto hit = world->raycast(object().position(), {0.0f, -1.0f, 0.0f}, kUnlimited, kDefaultRayLayers, options);
    if (!hit || hit->distance <= airborneHeight) return;
    if (e.time.clock <= nextSoundTime) return;
    high_in_the_air.raise();
    nextSoundTime = e.time.clock + soundInterval;
}

void MotorbikeController::watch_falls(btRigidBody& b, const glm::vec3& up, const glm::vec3& n, float dt) {
    const glm::vec3 v = gl(b.getLinearVelocity()), com = gl(b.getWorldTransform().getOrigin());
    // Moved by code since the last step (a respawn): its velocity changed without any blow.
    const bool moved = glm::length(com - (last_com_ + last_velocity_ * dt)) > 0.5f;
    const glm::vec3 change = v - last_velocity_;
    const bool hit = touched_ && !moved;
    const float landing = -last_velocity_.y;
    touched_ = false;
    last_velocity_ = v;
    last_com_ = com;

    if (com.y < fallLimit) {
        if (!fell_out_) {
            fell_out_ = true;
            fall_out_handled_ = false;
            log::debug("MotorbikeController on '{}': fell out of the world at {:.0f}", object().path(), com.y);
            // Handled after the step: a bike moved inside one would be put back where it was.
            call_later(&MotorbikeController::AfterFall, 0.0f);
        }
        return;
    }
    fell_out_ = false;
    if (crashed || moved) return;

    if (grounded && !was_grounded_ && air_time_ > 0.3f) {
        landing_speed_ = landing;
        if (AudioSource* s = landingSound.get(); s && s->active_and_enabled() && landing > 2.0f) {
            s->pitch = 1.1f - 0.3f * std::clamp(landing / 15.0f, 0.0f, 1.0f);
            s->Play();
        }
    }
    // Rider input off (a stunt's flip carries the bike): the tricks may turn it any way.
    if (!active_and_enabled()) return;
    // A blow: a new contact took a lot of speed away at once. Straight down it takes a far harder
    // one, since the springs and tyres are built to take landings.
    const glm::vec3 flat(change.x, 0.0f, change.z);
    if (hit && (glm::length(flat) > crashImpact || std::abs(change.y) > 2.0f * crashImpact)) {
        fall("a blow");
        return;
    }
    // Touching down far off upright, or lying on its side with the wheels off the ground.
    if (grounded && !was_grounded_ && air_time_ > 0.3f && glm::dot(up, n) < std::cos(glm::radians(crashLandingAngle))) {
        fall("a bad landing");
        return;
    }
    const bool tipped = up.y < 0.4f && glm::length(v) < 4.0f;
    tipped_time_ = tipped ? tipped_time_ + dt : 0.0f;
    if (tipped_time_ > 0.5f) fall("tipped over");
}

void MotorbikeController::remember_safe_place(const glm::vec3& origin, const glm::vec3& heading, const glm::vec3& n,
                                              float dt) {
    constexpr float kEvery = 0.25f;
    safe_clock_ += dt;
    glm::vec3 up = body_ ? body_->object().up() : glm::vec3(0, 1, 0);
    if (safe_clock_ < kEvery || glm::dot(up, n) < 0.94f) return;
    safe_clock_ = 0.0f;
    if (safe_.size() >= kSafePlacesKept) safe_.erase(safe_.begin());
    safe_.push_back({origin + n * 0.05f, glm::degrees(std::atan2(heading.x, heading.z)), 0.0f});
}

void MotorbikeController::Crash() { fall("knocked over"); }

void MotorbikeController::fall(const char* why) {
    if (crashed) return;
    crashed = true;
    ++crashes;
    tipped_time_ = 0.0f;
    throttle_ = brake_ = 0.0f;
    log::debug("MotorbikeController on '{}': the bike is down ({})", object().path(), why);
    if (AudioSource* s = landingSound.get(); s && s->active_and_enabled()) {
        s->pitch = 0.8f;
        s->Play();
    }
    call_later(&MotorbikeController::AfterFall, resetDelay);
    // Topple it the way it already leans, so a head-on hit does not leave it balanced upright.
    if (RigidBody* rb = body_.get(); rb && !rb->kinematic()) {
        glm::vec3 fwd = rb->object().forward();
        float side = lean_angle_ >= 0.0f ? -1.0f : 1.0f;
        rb->set_angular_velocity(rb->angular_velocity() + fwd * (2.5f * side));
    }
}

void MotorbikeController::AfterFall() {
    if (fell_out_ && !fall_out_handled_) {
        fall_out_handled_ = true;
        if (onFallOut.empty()) ResetBike();
        else onFallOut.invoke();
        return;
    }
    if (crashed) ResetBike();  // not when something else has put it back already
}

void MotorbikeController::placed(const glm::vec3& position, float yaw_degrees) {
    safe_.clear();
    safe_.push_back({position, yaw_degrees, 0.0f});
    safe_clock_ = 0.0f;
    since_reset_ = kQuickFall;  // a fall after a respawn is not a quick fall after a reset
    reset_age_ = 0.0f;
}

void MotorbikeController::ResetBike() {
    RigidBody* rb = body_.get();
    SceneObject& carrier = rb ? rb->object() : object();
    // A second back at least, so the bike is not put straight back against what threw it. Down
    // again soon after a reset, the place it was given was no good: set down at a standstill on the
    // lip of a drop, it can only roll off nose first, and the places it takes as it creeps to the
    // lip are the newest a second old at the next fall, so it was put back there for ever. Each
    // quick fall goes a second further back than the last reset, as far as the kept places reach.
    float back = 1.0f;
    if (since_reset_ < kQuickFall) back = reset_age_ + since_reset_ + 1.0f;
    const SafePlace* place = nullptr;
    for (auto it = safe_.rbegin(); it != safe_.rend() && !place; ++it)
        if (it->age >= back) place = &*it;
    if (!place && !safe_.empty()) place = &safe_.front();
    if (!place && has_spawn_) place = &spawn_;
    crashed = false;
    tipped_time_ = 0.0f;
    steer_smoothed_ = skid_ = 0.0f;
    touched_ = false;
    last_velocity_ = glm::vec3(0.0f);
    if (!place) return;
    SafePlace chosen = *place;
    // The places since are forgotten (they led to this fall); the chosen one and those before stay
    // for a quick fall to go back to.
    if (place != &spawn_) safe_.erase(safe_.begin() + (place - safe_.data()) + 1, safe_.end());
    reset_age_ = chosen.age;
    since_reset_ = 0.0f;
    Engine* e = engine_if_running();
    PhysicsWorld* world = e ? e->system<PhysicsWorld>() : nullptr;
    if (world) world->teleport(carrier, chosen.position, euler_to_quat({0.0f, chosen.yaw, 0.0f}), true);
    else carrier.set_position(chosen.position);
    last_com_ = chosen.position + (rb ? euler_to_quat({0.0f, chosen.yaw, 0.0f}) * rb->centerOfMass : glm::vec3(0.0f));
}

void MotorbikeController::step(float dt) {
    RigidBody* rb = body_.get();
    btRigidBody* b = rb ? rb->bt_body() : nullptr;
    if (!b || rb->kinematic() || dt <= 0.0f) {
        grounded = false;
        touched_ = false;  // whatever carried it may have stopped it: that is no blow
        return;  // carried by something else (a path follower, a finish): speed stays as written
    }
    if (!active_and_enabled()) throttle_ = brake_ = steer_ = lean_ = 0.0f;
    auto* world = engine().system<PhysicsWorld>();
    const float mass = 1.0f / std::max(b->getInvMass(), 1e-6f);
    const float g = std::max(glm::length(world->gravity()), 0.1f);
    const btTransform& t = b->getWorldTransform();
    glm::quat rot(t.getRotation().w(), t.getRotation().x(), t.getRotation().y(), t.getRotation().z());
    const glm::vec3 com = gl(t.getOrigin());
    const glm::vec3 up = rot * glm::vec3(0, 1, 0), fwd = rot * glm::vec3(0, 0, 1);
    const glm::vec3 origin = com - rot * rb->centerOfMass;
    const glm::vec3 v = gl(b->getLinearVelocity()), w = gl(b->getAngularVelocity());

    // ---- suspension: one ray per wheel along the bike's down axis ----
    const float reach = suspensionLength + wheelRadius;
    const float k = suspensionStiffness > 0.0f ? suspensionStiffness : mass * g * 0.5f / (0.4f * suspensionLength);
    const float c = suspensionDamping > 0.0f ? suspensionDamping : 2.0f * 0.5f * std::sqrt(k * mass * 0.5f);
    RayOptions options;
    options.ignore = &object();
    options.synced = true;
    glm::vec3 normal_sum(0.0f);
    int contacts = 0;
    for (float side : {0.5f, -0.5f}) {
        glm::vec3 mount = origin + rot * (wheelMount + glm::vec3(0, 0, side * wheelBase));
        auto hit = world->raycast(mount, -up, reach, kDefaultRayLayers, options);
        if (!hit) continue;
        float compression = reach - hit->distance;
        glm::vec3 pv = rb->point_velocity(mount);
        float force = k * compression - c * glm::dot(pv, up);
        force = std::clamp(force, 0.0f, mass * g * 4.0f);
        // Pushed along the ground normal at the mount's place along the bike, so the springs pitch
        // the bike but never roll it: roll belongs to the stabiliser alone.
        glm::vec3 lever = com + fwd * glm::dot(mount - com, fwd);
        if (!crashed) rb->add_force_at_position(hit->normal * force, lever);  // down, it lies on its frame
        normal_sum += hit->normal;
        ++contacts;
    }
    const bool was_down = grounded;
    grounded = contacts > 0;
    speed = glm::dot(v, fwd) * kKmh;

    const glm::vec3 n = grounded ? glm::normalize(normal_sum) : glm::vec3(0, 1, 0);
    glm::vec3 heading = fwd - n * glm::dot(fwd, n);
    if (glm::length(heading) < 1e-3f) heading = rot * glm::vec3(0, -1, 0);  // nose straight up or down
    heading = glm::normalize(heading);
    const glm::vec3 side_axis = glm::normalize(glm::cross(n, heading));  // right, in the ground plane
    const float v_fwd = glm::dot(v, heading);
    const float top = topSpeed / kKmh;

    was_grounded_ = was_down;
    // Riding time before the fall: the places age only until the bike goes down.
    if (!crashed) {
        for (SafePlace& p : safe_) p.age += dt;
        since_reset_ += dt;
    }
    watch_falls(*b, up, n, dt);
    if (crashed) {
        // Down: no drive, grip or stabiliser; the bike falls and slides as it will, then is put back.
        air_time_ = 0.0f;
        skid_ = grounded ? std::clamp(glm::length(v) / 8.0f, 0.0f, 1.0f) : 0.0f;
        return;
    }
    if (contacts == 2) remember_safe_place(origin, heading, n, dt);

    steer_smoothed_ += (steer_ - steer_smoothed_) * std::min(1.0f, dt * 6.0f);
    float yaw_target = 0.0f;
    skid_ = 0.0f;
    if (grounded) {
        // ---- motor, brake, engine braking, rolling resistance ----
        float a = 0.0f;
        if (throttle_ > 0.0f && v_fwd < top) a += acceleration * throttle_ * std::clamp((top - v_fwd) / (0.25f * top), 0.0f, 1.0f);
        if (brake_ > 0.0f) {
            if (v_fwd > 0.5f) a -= brakeDeceleration * brake_;
            else if (v_fwd > -reverseSpeed / kKmh) a -= 0.4f * acceleration * brake_;
        }
        // Off the throttle the motor holds the bike back, hardest at high revs; the tyres always
        // roll against it. Neither may push the bike back the other way.
        float resist = rollingResistance + 0.0004f * v_fwd * v_fwd;  // with the air
        if (v_fwd > 0.0f) resist += engineBraking * (1.0f - throttle_) * (0.5f + 0.5f * std::clamp(v_fwd / top, 0.0f, 1.0f));
        a -= std::copysign(std::min(resist, std::abs(v_fwd) / dt), v_fwd);
        // Pushed below the centre of mass, so braking dives the nose onto the front spring and the
        // throttle squats the rear: the weight shifts the way a rider feels it.
        const float com_height = std::max(0.0f, glm::dot(com - origin, n));
        rb->add_force_at_position(heading * (mass * a), com - n * (weightTransfer * com_height));

        // ---- grip: tyres stop the bike sliding sideways, up to what they hold in a turn ----
        float v_side = glm::dot(v, side_axis);
        float hold = mass * std::max(g * 1.5f, cornering * 1.3f);
        float f_side = std::clamp(-mass * v_side * grip, -hold, hold);
        rb->add_force(side_axis * f_side);
        // The tyres are heard when they slide sideways or lock under hard braking at speed.
        float locking = v_fwd > 4.0f ? std::max(0.0f, brake_ - 0.6f) * 2.5f : 0.0f;
        skid_ = std::clamp(std::max((std::abs(v_side) - 1.0f) / 3.0f, locking), 0.0f, 1.0f);

        // ---- steering: turn the heading at a rate the speed allows ----
        float s = std::abs(v_fwd);
        // Tighter than the lean alone would allow, so the bike follows the levels' bends at speed.
        float rate_limit = std::min(turnRate * std::clamp(s / 3.0f, 0.0f, 1.0f), cornering / std::max(s, 0.1f));
        yaw_target = steer_smoothed_ * rate_limit * (v_fwd < 0.0f ? -1.0f : 1.0f);
        float yaw_now = glm::dot(w, n);
        rb->add_torque(n * (inertia_about(*b, n) * (yaw_target - yaw_now) * 8.0f));
    }

    // ---- upright stabiliser about the bike's own forward axis, aiming at the lean a turn needs ----
    lean_angle_ = glm::degrees(std::atan2(glm::dot(up, side_axis), glm::dot(up, n)));
    float lean_target = grounded ? std::clamp(std::atan(v_fwd * yaw_target / g), -glm::radians(maxLean), glm::radians(maxLean))
                                 : 0.0f;
    float phi = glm::radians(lean_angle_);
    float roll_rate = glm::dot(w, heading);  // positive rolls the top to the left
    float stiffness = grounded ? stabiliser : stabiliser * 0.3f;
    float want = stiffness * (lean_target - phi) + 2.0f * std::sqrt(stiffness) * roll_rate;
    // Rolled past its side it lies where it is: a bike does not right itself from its back.
    if (glm::dot(up, n) > 0.0f) rb->add_torque(heading * (-inertia_about(*b, heading) * want));

    // ---- in the air the lean input pitches the bike ----
    if (!grounded) {
        air_time_ += dt;
        glm::vec3 right = rot * glm::vec3(1, 0, 0);
        if (lean_ != 0.0f) rb->add_torque(right * (inertia_about(*b, right) * airPitchRate * lean_));
    } else {
        air_time_ = 0.0f;
    }
}

TF_COMPONENT(MotorbikeController) {
    t.field("control_mode", &MotorbikeController::controlMode);
    TF_FIELD(speed);
    TF_FIELD(grounded);
    t.field("last_position", &MotorbikeController::lastPosition);
    t.field("sound_interval", &MotorbikeController::soundInterval);
    t.field("next_sound_time", &MotorbikeController::nextSoundTime);
    t.field("airborne_height", &MotorbikeController::airborneHeight);
    t.field("motor_high", &MotorbikeController::motorHigh);
    t.field("motor_idle", &MotorbikeController::motorIdle);
    t.field("landing_sound", &MotorbikeController::landingSound);
    t.field("skid_sound", &MotorbikeController::skidSound);
    TF_FIELD(crashed);
    TF_FIELD(crashes);
    t.field("crash_impact", &MotorbikeController::crashImpact);
    t.field("crash_landing_angle", &MotorbikeController::crashLandingAngle);
    t.field("reset_delay", &MotorbikeController::resetDelay);
    t.field("fall_limit", &MotorbikeController::fallLimit);
    t.field("on_fall_out", &MotorbikeController::onFallOut);
    t.field("top_speed", &MotorbikeController::topSpeed);
    TF_FIELD(acceleration);
    t.field("brake_deceleration", &MotorbikeController::brakeDeceleration);
    t.field("engine_braking", &MotorbikeController::engineBraking);
    t.field("rolling_resistance", &MotorbikeController::rollingResistance);
    t.field("reverse_speed", &MotorbikeController::reverseSpeed);
    t.field("turn_rate", &MotorbikeController::turnRate);
    TF_FIELD(cornering);
    t.field("weight_transfer", &MotorbikeController::weightTransfer);
    t.field("max_lean", &MotorbikeController::maxLean);
    t.field("wheel_base", &MotorbikeController::wheelBase);
    t.field("wheel_radius", &MotorbikeController::wheelRadius);
    t.field("suspension_length", &MotorbikeController::suspensionLength);
    t.field("wheel_mount", &MotorbikeController::wheelMount);
    t.field("suspension_stiffness", &MotorbikeController::suspensionStiffness);
    t.field("suspension_damping", &MotorbikeController::suspensionDamping);
    TF_FIELD(grip);
    t.field("air_pitch_rate", &MotorbikeController::airPitchRate);
    TF_FIELD(stabiliser);
    t.op("set_throttle", &MotorbikeController::SetThrottle);
    t.op("set_brake", &MotorbikeController::SetBrake);
    t.op("set_steer", &MotorbikeController::SetSteer);
    t.op("set_lean", &MotorbikeController::SetLean);
    t.op("set_control_mode", &MotorbikeController::SetControlMode);
    t.op("airborne_check", &MotorbikeController::AirborneCheck);
    t.op("crash", &MotorbikeController::Crash);
    t.op("reset_bike", &MotorbikeController::ResetBike);
    t.op("after_fall", &MotorbikeController::AfterFall);
}

}  // namespace tf
