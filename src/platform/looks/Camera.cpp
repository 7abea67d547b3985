/*
 * Builds a camera's view and projection matrices and chooses which cameras draw. active() picks
 * the scene's camera, and its result goes to overlays() as main so that it is not drawn a second
 * time.
 */
#include "platform/looks/Camera.h"

#include <algorithm>
#include <utility>

#include <glm/ext/matrix_clip_space.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

glm::mat4 Camera::view_matrix() const {
    const SceneObject& o = object();
    // Without scale: a scaled parent must not squash the picture.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    // Guards the projections against division by zero: a bad aspect becomes 1, and far stays
    // beyond near, so near 0 and far 0 become 0.0001 and 0.0011.
    if (aspect <= 0.0f) aspect = 1.0f;
    float n = std::max(near_clip, 1e-4f), f = std::max(far_clip, n + 1e-3f);
    if (orthographic) {
        float h = ortho_size, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fov, 1.0f, 179.0f)), aspect, n, f);
}

bool Camera::full_screen() const {
    // Clamped first, so an oversized {0, 0, 2, 2} still counts as the whole screen, while {0, 0,
    // 0.5, 1} ends at x = 0.5 and does not.
    const glm::vec4 v = glm::clamp(viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    return v.x <= 0.0f && v.y <= 0.0f && v.x + v.z >= 1.0f && v.y + v.w >= 1.0f;
}

Camera* Camera::active(const Engine& e) {
    Camera* best = nullptr;
    bool best_full = false;
    e.visit_all<Camera>([&](Camera& c) {
        const bool full = c.full_screen();
        // Full screen outranks depth: a full-screen camera at depth 0 beats a partial one at depth
        // 5. The strict comparison keeps the first visited among equals.
        if (!best || (full && !best_full) || (full == best_full && c.depth > best->depth)) best = &c, best_full = full;
    });
    return best;
}

void Camera::overlays(const Engine& e, const Camera* main, std::vector<Camera*>& out) {
    out.clear();
    e.visit_all<Camera>([&](Camera& c) {
        // Full-screen cameras that lost to main are left out, not drawn as overlays.
        if (&c != main && !c.full_screen()) out.push_back(&c);
    });
    // Insertion sort: stable, and unlike std::stable_sort it asks the heap for nothing.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace tf

using tf::Camera;
TF_COMPONENT(Camera) {
    TF_FIELD(fov);
    // Registered as "near" and "far", so data uses these names rather than the members' own.
    t.field("near", &Camera::near_clip);
    t.field("far", &Camera::far_clip);
    TF_FIELD(depth);
    TF_FIELD(clear_colour);
    TF_FIELD(clear_to_sky);
    TF_FIELD(viewport);
    TF_FIELD(orthographic);
    TF_FIELD(ortho_size);
    TF_FIELD(culling_mask);
}
