#pragma once
// Paints the UI model over the scene: world-space canvases over their objects (far ones first),
// then each screen canvas laid out for the window: images (colour,
// sprite, material, fill amount and direction) and text labels (DejaVu at the label's size, rich
// text runs) in draw order, through ImGui's background draw list so text shares its font atlas.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/TextFlow.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WorldCanvas.h"

struct ImFont;
struct ImDrawList;

namespace tf {

class Engine;
class GpuCache;
class RichText;
struct UiDrawItem;

class UiPainter {
public:
    UiPainter(GpuCache& cache, ImFont* regular, ImFont* bold);
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Queues the UI for a window of `window` pixels; returns the number of elements painted. Once
    // the UI has been painted, painting it again allocates nothing.
    int paint(const Engine& e, glm::vec2 window, ImDrawList& dl);

private:
    struct ParsedRuns {
        std::string text;  // what was parsed, in which base look
        bool bold = false;
        glm::vec4 colour{0.0f};
        float font_size = 0.0f;
        std::vector<TextRun> runs;
    };
    int paint_items(const CanvasLayout& canvas, float scale, glm::vec2 origin, ImDrawList& dl);
    int paint_world(const Engine& e, std::span<const CanvasLayout> canvases, glm::vec2 window, ImDrawList& dl);
    void paint_image(const UiDrawItem& it, float scale, glm::vec2 origin, ImDrawList& dl);
    void paint_text(const UiDrawItem& it, float scale, glm::vec2 origin, ImDrawList& dl);
    const std::vector<TextRun>& parsed_runs(const RichText& label, const TextRun& base);
    void upload_pictures(const SceneObject& o);

    GpuCache& cache_;
    ImFont* regular_;
    ImFont* bold_;
    MeasureText measure_;
    UiLayoutCache layout_;
    TextFlow flow_;
    std::vector<TextRun> runs_;  // the label being painted; never shrinks, so its strings keep their memory
    std::vector<glm::vec2> outline_;
    std::vector<std::pair<WorldCanvasPlacement, std::size_t>> world_;  // this frame's world canvases, by layout index
    std::unordered_map<const RichText*, ParsedRuns> parsed_;  // emptied when a scene loads
    std::uint64_t scenes_loaded_ = 0;
};

// Points of a radial fill: the centre, then the rectangle's outline swept clockwise from the top for
// `fill` of a turn (rectangle units, +y down). Exposed for tests.
std::vector<glm::vec2> radial_fill_outline(glm::vec2 min, glm::vec2 max, float fill, int steps = 48);
// The same into `points`, reusing its memory.
void radial_fill_outline(glm::vec2 min, glm::vec2 max, float fill, std::vector<glm::vec2>& points, int steps = 48);

}  // namespace tf
