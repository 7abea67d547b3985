#pragma once
// The root of a screen layout. Children with a RectLayout are placed inside the canvas's
// rectangle, which always covers the window. The canvas is designed at `reference_size`; at
// another window size its units are scaled by a blend of the width and height ratios (`match`
// 0 follows the width, 1 the height), so a layout designed for 1920x1080 holds on a 19.5:9 phone.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class Canvas : public Component {
public:
    glm::vec2 reference_size{1920.0f, 1080.0f};
    float match = 0.5f;
    int sort_order = 0;  // canvases with higher order draw later (on top) and take touches first

    // Window pixels per canvas unit for a window of `window` pixels.
    float scale_for(glm::vec2 window) const;
    // The canvas's size in canvas units for that window.
    glm::vec2 size_for(glm::vec2 window) const { return window / scale_for(window); }
};

}  // namespace tf
