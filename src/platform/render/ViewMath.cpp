/*
 * Builds the view and projection matrices for OpenGL, the distance at which fog ends drawing, and
 * a sphere test for culling. The caller multiplies projection by view and gives the product to
 * Frustum, which keeps only the six planes it derives, so a moved camera needs a new Frustum.
 * Out-of-range clip distances and aspects are corrected here instead of being reported.
 */
#include "platform/render/ViewMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/looks/SceneLooks.h"

namespace tf {

glm::mat4 gl_view_matrix(const glm::vec3& eye, const glm::quat& rotation) {
    glm::mat4 camera_to_world = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(glm::normalize(rotation));
    glm::mat4 mirror_z = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The mirror applies last, in camera space: a point 5 units ahead has z = +5 after the inverse
    // and -5 after the mirror, where GL looks.
    return mirror_z * glm::inverse(camera_to_world);
}

float fog_far_distance(const Fog& fog, float far_clip) {
    if (!fog.enabled) return far_clip;
    constexpr float kHidden = 5.5413f;  // ln 255: the fog factor falls below 1/255 here
    float d = far_clip;
    switch (fog.mode) {
        case Fog::Mode::linear: d = std::max(fog.start, fog.end); break;
        // Solves exp(-density * d) = 1/255 for d: density 0.05 gives about 111 units, and about 47
        // in the squared mode below. Zero density never hides anything, so far_clip stands.
        case Fog::Mode::exp: d = fog.density > 0.0f ? kHidden / fog.density : far_clip; break;
        case Fog::Mode::exp2: d = fog.density > 0.0f ? std::sqrt(kHidden) / fog.density : far_clip; break;
    }
    return std::isfinite(d) && d > 0.0f ? std::min(d, far_clip) : far_clip;
}

glm::mat4 gl_projection(float fov_degrees, float aspect, float near_clip, float far_clip) {
    if (aspect <= 0.0f) aspect = 1.0f;
    near_clip = glm::max(near_clip, 1e-3f);
    far_clip = glm::max(far_clip, near_clip * 1.01f);
    return glm::perspective(glm::radians(glm::clamp(fov_degrees, 1.0f, 179.0f)), aspect, near_clip, far_clip);
}

glm::mat4 gl_orthographic(float half_height, float aspect, float near_clip, float far_clip) {
    if (aspect <= 0.0f) aspect = 1.0f;
    float h = glm::max(half_height, 1e-3f), w = h * aspect;
    return glm::ortho(-w, w, -h, h, near_clip, glm::max(far_clip, near_clip + 1e-3f));
}

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix combine into the six clip planes (left, right, bottom, top, near, far).
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w in clip space, so r3 + r0 gives w + x, which is negative
    // beyond the left plane.
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
    // With unit normals the plane equation yields a distance in world units, which sphere_visible
    // compares with the radius.
    for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::sphere_visible(const glm::vec3& c, float radius) const {
    for (const auto& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

}  // namespace tf
