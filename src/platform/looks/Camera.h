#pragma once
// A camera. Of the enabled cameras on active objects, the one with the highest depth draws the
// scene (the first in tree order among equals); several cameras switch by showing and hiding them.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class Engine;

class Camera : public Component {
public:
    float fov = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    float depth = 0.0f;
    glm::vec4 clear_colour{0.19f, 0.30f, 0.47f, 1.0f};
    bool clear_to_sky = true;        // draw the scene's sky behind everything (else clear_colour)
    glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen, from bottom left
    bool orthographic = false;
    float ortho_size = 5.0f;  // half height in world units

    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix(float aspect) const;

    // The camera that draws now, or nullptr.
    static Camera* active(const Engine& e);
};

}  // namespace tf
