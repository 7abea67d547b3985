#include "platform/bike/BikeCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsWorld.h"

namespace tf {

namespace {

float wrap_degrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

float ease(float rate, float dt) { return rate <= 0.0f ? 1.0f : 1.0f - std::exp(-rate * dt); }

constexpr float kCut = 15.0f;        // a target that jumps this far in a frame was put somewhere: cut
constexpr float kClearance = 0.3f;   // kept between the camera and what stands in its way
constexpr float kLetOut = 2.0f;      // how fast it goes back out once the view is clear (1/s)

}  // namespace

BikeCamera* BikeCamera::instance() { return first.get(); }

void BikeCamera::on_create() {
    if (!first) first = this;
}

SceneObject* BikeCamera::find_target() {
    if (!target) target = engine().find_object_with_tag("Player");
    return target.get();
}

void BikeCamera::on_first_frame() { Snap(); }

void BikeCamera::Snap() {
    placed_ = false;
    place(1.0f, 1.0f, 0.0f);
}

void BikeCamera::on_late_frame() {
    float dt = engine().time.dt;
    place(ease(smoothing, dt), ease(turnSmoothing, dt), dt);
}

void BikeCamera::place(float blend, float turn_blend, float dt) {
    SceneObject* bike = find_target();
    if (!bike) return;
    const glm::vec3 at = bike->position();
    if (placed_ && glm::length(at - last_target_) > kCut) placed_ = false;  // a respawn or a reset
    last_target_ = at;
    glm::vec3 f = bike->forward();
    // Heading from the bike's forward axis on the ground plane; kept when it points straight up.
    // It swings round quickly, so in a turn the bike stays seen from behind, not side-on.
    if (std::abs(f.x) + std::abs(f.z) > 1e-3f) {
        float heading = glm::degrees(std::atan2(f.x, f.z));
        if (!placed_) yaw_ = heading;
        else yaw_ += wrap_degrees(heading - yaw_) * turn_blend;
    }
    // Only the height is eased: bumps and landings do not jolt the view, while along the ground
    // the camera keeps its distance, so a fast bike never shrinks away into the distance.
    if (!placed_) height_ = at.y;
    else height_ += (at.y - height_) * blend;
    glm::quat rot = euler_to_quat({angle, yaw_, 0.0f});
    glm::vec3 pivot(at.x, height_ + height, at.z);
    glm::vec3 back = rot * glm::vec3(0.0f, 0.0f, -1.0f);
    // Something between the bike and the camera (a trunk, a rock, a rise of the ground) pulls it
    // in at once, in front of it; it lets out again gently once the view is clear.
    float reach = distance;
    if (Engine* e = engine_if_running(); e && e->system<PhysicsWorld>() && distance > minDistance) {
        RayOptions options;
        options.ignore = bike;
        // What the last physics step saw is near enough, and looking must not move the world.
        options.synced = true;
        if (auto hit = e->system<PhysicsWorld>()->raycast(pivot, back, distance + kClearance, kDefaultRayLayers, options))
            reach = std::clamp(hit->distance - kClearance, minDistance, distance);
    }
    if (!placed_ || pulled_ < 0.0f || reach < pulled_) pulled_ = reach;  // never inside the obstacle
    else pulled_ += (reach - pulled_) * ease(kLetOut, dt);
    object().set_position(pivot + back * pulled_);
    object().set_rotation(rot);
    placed_ = true;
}

TF_COMPONENT(BikeCamera) {
    TF_FIELD(target);
    TF_FIELD(distance);
    TF_FIELD(height);
    TF_FIELD(angle);
    TF_FIELD(smoothing);
    t.field("turn_smoothing", &BikeCamera::turnSmoothing);
    t.field("min_distance", &BikeCamera::minDistance);
    t.field("spawn_point", &BikeCamera::spawnPoint);
    t.op("snap", &BikeCamera::Snap);
}

}  // namespace tf
