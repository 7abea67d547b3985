#pragma once
// Developer overlays, both off by default: F3 shows frame times and draw counts, F1 an inspector of
// the scene tree, the selected object's components and fields (through the type registry), the time
// scale and the preference store.
#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/SceneRenderer.h"

namespace tf {

class Engine;
class SceneObject;

struct OverlayFrame {
    double logic_ms = 0, physics_ms = 0, draw_ms = 0, frame_ms = 0;
    DrawCounts counts;
    int ui_elements = 0;
    int sound_channels = 0;
    bool sound_on = false;
};

class DevOverlay {
public:
    bool stats_visible = false;      // F3
    bool inspector_visible = false;  // F1

    void record(const OverlayFrame& f);
    // Queues the visible overlays into ImGui for this frame.
    void build(Engine& e);

private:
    void build_stats();
    void build_inspector(Engine& e);
    void tree_node(SceneObject& o);
    void object_panel(SceneObject& o);

    std::vector<OverlayFrame> history_;  // a ring of the last frames; next_ is the slot written next
    std::size_t next_ = 0;
    std::vector<float> frame_ms_;        // the graph's points, oldest first
    Ref<SceneObject> selected_;
};

}  // namespace tf
