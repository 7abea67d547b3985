#pragma once
// Paints the UI model over the scene: each canvas laid out for the window, its images (colour,
// sprite, material, fill amount and direction) and text labels (DejaVu at the label's size, rich
// text runs) in draw order, through ImGui's background draw list so text shares its font atlas.
#include <vector>

#include <glm/glm.hpp>

struct ImFont;
struct ImDrawList;

namespace tf {

class Engine;
class GpuCache;
struct UiDrawItem;

class UiPainter {
public:
    UiPainter(GpuCache& cache, ImFont* regular, ImFont* bold) : cache_(cache), regular_(regular), bold_(bold) {}

    // Queues the UI for a window of `window` pixels; returns the number of elements painted.
    int paint(const Engine& e, glm::vec2 window, ImDrawList& dl);

private:
    void paint_image(const UiDrawItem& it, float scale, ImDrawList& dl);
    void paint_text(const UiDrawItem& it, float scale, ImDrawList& dl);

    GpuCache& cache_;
    ImFont* regular_;
    ImFont* bold_;
};

// Points of a radial fill: the centre, then the rectangle's outline swept clockwise from the top for
// `fill` of a turn (rectangle units, +y down). Exposed for tests.
std::vector<glm::vec2> radial_fill_outline(glm::vec2 min, glm::vec2 max, float fill, int steps = 48);

}  // namespace tf
