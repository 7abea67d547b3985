#pragma once
// Camera matrices for OpenGL. The game's world is left-handed (+Z forward); GL's view space is
// right-handed and looks down -Z, so the view matrix mirrors Z. A mirror keeps screen x and y, so
// front faces stay clockwise on screen (the renderer sets glFrontFace(GL_CW)).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tf {

// World to GL view space for a camera at `eye` turned by `rotation` (scale ignored).
glm::mat4 gl_view_matrix(const glm::vec3& eye, const glm::quat& rotation);
// Perspective (vertical fov in degrees) or orthographic (half height) projection for GL clip space.
glm::mat4 gl_projection(float fov_degrees, float aspect, float near_clip, float far_clip);
glm::mat4 gl_orthographic(float half_height, float aspect, float near_clip, float far_clip);

// A view frustum for culling, from a combined projection * view matrix.
struct Fog;

// The distance past which fog hides everything (what is left of a surface's own colour is under
// 1/255), or `far_clip` when fog is off or reaches no further. The renderer draws no further.
float fog_far_distance(const Fog& fog, float far_clip);

class Frustum {
public:
    explicit Frustum(const glm::mat4& view_projection);
    bool sphere_visible(const glm::vec3& centre, float radius) const;

private:
    glm::vec4 planes_[6];
};

}  // namespace tf
