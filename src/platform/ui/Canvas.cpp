#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tf {

float Canvas::scale_for(glm::vec2 window) const {
    if (window.x <= 0.0f || window.y <= 0.0f || reference_size.x <= 0.0f || reference_size.y <= 0.0f) return 1.0f;
    // Blending in log space keeps a 2x-wider window and a 2x-taller one symmetric.
    float m = std::clamp(match, 0.0f, 1.0f);
    float lw = std::log2(window.x / reference_size.x), lh = std::log2(window.y / reference_size.y);
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace tf
