#pragma once
// A camera. Of the enabled cameras on active objects whose viewport is the whole screen, the one
// with the highest depth draws the scene (the first in tree order among equals); several cameras
// switch by showing and hiding them. A camera with a smaller viewport (a mini-map) is an overlay:
// it draws after the scene into its own rectangle, overlays in depth order. With no full-screen
// camera the highest-depth camera draws the scene in its viewport.
#include <vector>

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
    int culling_mask = -1;    // bit N set: objects on layer N are drawn (-1: every layer)

    bool full_screen() const;
    bool draws_layer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(culling_mask) >> layer) & 1u); }

    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix(float aspect) const;

    // The camera that draws now, or nullptr.
    static Camera* active(const Engine& e);
    // The overlay cameras to draw after `main`, in depth order (into `out`, reusing its memory).
    static void overlays(const Engine& e, const Camera* main, std::vector<Camera*>& out);
};

}  // namespace tf
