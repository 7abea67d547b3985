#include "platform/looks/Camera.h"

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
    if (aspect <= 0.0f) aspect = 1.0f;
    float n = std::max(near_clip, 1e-4f), f = std::max(far_clip, n + 1e-3f);
    if (orthographic) {
        float h = ortho_size, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fov, 1.0f, 179.0f)), aspect, n, f);
}

Camera* Camera::active(const Engine& e) {
    Camera* best = nullptr;
    e.visit_all<Camera>([&best](Camera& c) {
        if (!best || c.depth > best->depth) best = &c;
    });
    return best;
}

}  // namespace tf

using tf::Camera;
TF_COMPONENT(Camera) {
    TF_FIELD(fov);
    t.field("near", &Camera::near_clip);
    t.field("far", &Camera::far_clip);
    TF_FIELD(depth);
    TF_FIELD(clear_colour);
    TF_FIELD(clear_to_sky);
    TF_FIELD(viewport);
    TF_FIELD(orthographic);
    TF_FIELD(ortho_size);
}
