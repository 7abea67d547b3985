#include "platform/ui/WorldCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace tf {

WorldCanvasPlacement place_world_canvas(const Canvas& canvas, const glm::vec3& anchor, const glm::mat4& view,
                                        const glm::mat4& projection, glm::vec2 window) {
    WorldCanvasPlacement out;
    if (window.x <= 0.0f || window.y <= 0.0f || !(canvas.world_scale > 0.0f) || canvas.reference_size.y <= 0.0f)
        return out;
    const glm::vec4 in_view = view * glm::vec4(anchor, 1.0f);
    const glm::vec4 clip = projection * in_view;
    // Behind the camera (or on its plane) a projection flips over to the other side of the
    // screen; such a canvas is not seen at all.
    const float depth = in_view.z;
    if (!(clip.w > 1e-3f) || !(depth > 1e-3f) || !std::isfinite(clip.x) || !std::isfinite(clip.y)) return out;
    if (canvas.view_distance > 0.0f && glm::length(glm::vec3(in_view)) > canvas.view_distance) return out;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    out.centre = {(ndc.x * 0.5f + 0.5f) * window.x, (0.5f - ndc.y * 0.5f) * window.y};
    // A metre at this depth covers projection[1][1] / w half-heights of the window.
    const float pixels_per_metre = projection[1][1] * window.y * 0.5f / clip.w;
    float height = canvas.reference_size.y * canvas.world_scale * pixels_per_metre;
    const float lo = std::max(0.0f, canvas.screen_height.x) * window.y;
    const float hi = std::max(lo, canvas.screen_height.y * window.y);
    height = std::clamp(height, lo, hi);
    out.scale = height / canvas.reference_size.y;
    out.depth = depth;
    // Wholly off the screen: nothing to draw.
    const glm::vec2 half = canvas.reference_size * out.scale * 0.5f;
    out.visible = out.centre.x + half.x >= 0.0f && out.centre.x - half.x <= window.x && out.centre.y + half.y >= 0.0f &&
                  out.centre.y - half.y <= window.y && out.scale > 0.0f;
    return out;
}

}  // namespace tf
