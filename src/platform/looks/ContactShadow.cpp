#include "platform/looks/ContactShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Reflection.h"
#include "platform/looks/Material.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"

namespace tf {

namespace {

using Steps = std::array<std::shared_ptr<Material>, ContactShadow::kFadeSteps>;

struct FadeSet {
    std::weak_ptr<Material> base;
    Steps steps;
};

// Step i has i / (steps - 1) of the base's opacity; the last step is the base itself. Sets of
// materials gone with their run are dropped as new ones are made.
const Steps& fade_steps(const std::shared_ptr<Material>& base) {
    static std::vector<FadeSet> sets;
    std::erase_if(sets, [](const FadeSet& s) { return s.base.expired(); });
    // A copy of a shadow already fading starts from one of the steps: it shares that set.
    for (const FadeSet& s : sets)
        if (std::find(s.steps.begin(), s.steps.end(), base) != s.steps.end()) return s.steps;
    FadeSet& s = sets.emplace_back();
    s.base = base;
    for (int i = 0; i < ContactShadow::kFadeSteps - 1; ++i) {
        auto m = std::make_shared<Material>(*base);
        m->path = base->path + "#fade" + std::to_string(i);
        m->transparent = true;
        m->set_colour(base->colour * glm::vec4(1.0f, 1.0f, 1.0f, static_cast<float>(i) / (ContactShadow::kFadeSteps - 1)));
        s.steps[static_cast<std::size_t>(i)] = std::move(m);
    }
    s.steps.back() = base;
    return s.steps;
}

// Up along the ground's normal, forward along the vehicle's heading laid onto the ground.
glm::quat lying_on(const glm::vec3& normal, const glm::vec3& heading) {
    glm::vec3 up = glm::normalize(normal);
    glm::vec3 fwd = heading - up * glm::dot(heading, up);
    if (glm::dot(fwd, fwd) < 1e-6f) fwd = std::abs(up.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    fwd = glm::normalize(fwd - up * glm::dot(fwd, up));
    glm::vec3 right = glm::cross(up, fwd);  // left-handed: up x forward is +X
    return glm::quat_cast(glm::mat3(right, up, fwd));
}

}  // namespace

void ContactShadow::on_create() {
    renderer_ = object().get_component<MeshRenderer>();
    base_scale_ = object().local_scale;
    if (renderer_ && renderer_->material) {
        base_ = renderer_->material;
        steps_ = &fade_steps(base_);
    }
}

void ContactShadow::on_late_frame() {
    SceneObject* vehicle = object().parent();
    if (!renderer_ || !vehicle) return;
    // From a little above the vehicle's ground point, so a wheel sunk into a bump still sees it.
    constexpr float kAbove = 0.5f;
    const glm::vec3 at = vehicle->position();
    const glm::quat facing = vehicle->rotation();
    if (cast_ && at == cast_from_ && facing == cast_facing_) return;
    cast_ = true;
    cast_from_ = at;
    cast_facing_ = facing;
    const glm::vec3 from = at + glm::vec3(0.0f, kAbove, 0.0f);
    RayOptions options;
    options.ignore = vehicle;
    options.synced = true;  // the ground stands still; the physics' own step brought it up to date
    const float reach = std::max(max_height, 0.0f) + kAbove;
    std::optional<RayHit> hit = physics().raycast(from, {0.0f, -1.0f, 0.0f}, reach, kDefaultRayLayers, options);
    if (!hit) {
        height_ = -1.0f;
        renderer_->visible = false;
        return;
    }
    height_ = std::max(0.0f, hit->distance - kAbove);
    const float t = max_height > 0.0f ? std::clamp(height_ / max_height, 0.0f, 1.0f) : 0.0f;
    const int step = static_cast<int>(std::lround((1.0f - t) * (kFadeSteps - 1)));
    renderer_->visible = step > 0;
    if (steps_) renderer_->material = (*steps_)[static_cast<std::size_t>(step)];
    const glm::vec3 normal = glm::dot(hit->normal, hit->normal) > 0.0f ? hit->normal : glm::vec3(0, 1, 0);
    object().set_position(hit->point + normal * lift);
    object().set_rotation(lying_on(normal, vehicle->forward()));
    const float grow = 1.0f + (spread - 1.0f) * t;
    object().local_scale = {base_scale_.x * grow, base_scale_.y, base_scale_.z * grow};
}

}  // namespace tf

using tf::ContactShadow;
TF_COMPONENT(ContactShadow) {
    TF_FIELD(max_height);
    TF_FIELD(spread);
    TF_FIELD(lift);
}
