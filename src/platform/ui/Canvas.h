#pragma once
// The root of a screen layout. Children with a RectLayout are placed inside the canvas's
// rectangle, which always covers the window. The canvas is designed at `reference_size`; at
// another window size its units are scaled by a blend of the width and height ratios (`match`
// 0 follows the width, 1 the height), so a layout designed for 1920x1080 holds on a 19.5:9 phone.
//
// A world-space canvas belongs to a 3D object instead (an enemy's health bar): its rectangle is
// `reference_size` canvas units centred on the object's position, drawn facing the camera,
// `world_scale` metres to the unit, so it shrinks with distance as the object does. Its drawn
// height stays within `screen_height` (fractions of the window's height): far away a bar still
// reads, up close it does not fill the screen. It hides behind the camera and beyond
// `view_distance` metres (0: no limit). It takes no touches.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class Canvas : public Component {
public:
    glm::vec2 reference_size{1920.0f, 1080.0f};
    float match = 0.5f;
    int sort_order = 0;  // canvases with higher order draw later (on top) and take touches first
    bool world_space = false;
    float world_scale = 0.01f;
    glm::vec2 screen_height{0.0f, 1.0f};
    float view_distance = 0.0f;
    // Drawn over the canvas's rectangle behind its items, with a thin dark edge: a world canvas's
    // plate (a health bar's remaining health) that reads against any scenery.
    glm::vec4 backing{0.0f};

    // Window pixels per canvas unit for a window of `window` pixels.
    float scale_for(glm::vec2 window) const;
    // The canvas's size in canvas units for that window.
    glm::vec2 size_for(glm::vec2 window) const { return window / scale_for(window); }
};

}  // namespace tf
