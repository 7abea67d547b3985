#include "platform/bike/BikeCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

namespace {
float wrap_degrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}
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
    place(1.0f);
}

void BikeCamera::on_late_frame() {
    float dt = engine().time.dt;
    float blend = smoothing <= 0.0f ? 1.0f : 1.0f - std::exp(-smoothing * dt);
    place(blend);
}

void BikeCamera::place(float blend) {
    SceneObject* bike = find_target();
    if (!bike) return;
    glm::vec3 f = bike->forward();
    // Heading from the bike's forward axis on the ground plane; kept when it points straight up.
    if (std::abs(f.x) + std::abs(f.z) > 1e-3f) {
        float heading = glm::degrees(std::atan2(f.x, f.z));
        if (!placed_) yaw_ = heading;
        else yaw_ += wrap_degrees(heading - yaw_) * blend;
    }
    glm::quat rot = euler_to_quat({angle, yaw_, 0.0f});
    glm::vec3 pivot = bike->position() + glm::vec3(0.0f, height, 0.0f);
    glm::vec3 want = pivot - rot * glm::vec3(0.0f, 0.0f, distance);
    glm::vec3 pos = placed_ ? glm::mix(object().position(), want, blend) : want;
    object().set_position(pos);
    object().set_rotation(rot);
    placed_ = true;
}

TF_COMPONENT(BikeCamera) {
    TF_FIELD(target);
    TF_FIELD(distance);
    TF_FIELD(height);
    TF_FIELD(angle);
    TF_FIELD(smoothing);
    t.field("spawn_point", &BikeCamera::spawnPoint);
    t.op("snap", &BikeCamera::Snap);
}

}  // namespace tf
