#pragma once
// Where a world-space canvas shows on the screen for a camera (see Canvas.h). Kept apart from the
// painter so the projection can be checked without a window.
#include <glm/glm.hpp>

namespace tf {

class Canvas;

struct WorldCanvasPlacement {
    bool visible = false;
    glm::vec2 centre{0.0f};  // window pixels, +y down
    float scale = 0.0f;      // window pixels per canvas unit
    float depth = 0.0f;      // along the camera's view, for drawing the far ones first
};

// `anchor` is the canvas object's world position; `view` and `projection` the camera's (world to
// view, view to clip, left-handed: clip w is the depth in front of the camera).
WorldCanvasPlacement place_world_canvas(const Canvas& canvas, const glm::vec3& anchor, const glm::mat4& view,
                                        const glm::mat4& projection, glm::vec2 window);

}  // namespace tf
