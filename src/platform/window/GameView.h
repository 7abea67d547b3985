#pragma once
// Everything the window shows and plays for one app: the scene renderer, the UI painter, the
// developer overlays, the sound output, and the frame loop that drives the app.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/HeapCount.h"
#include "platform/window/DevOverlay.h"
#include "platform/window/EventPump.h"
#include "platform/window/ImGuiLayer.h"
#include "platform/window/SoundOutput.h"

namespace tf {

class App;
class RenderTarget;
class SceneRenderer;
class UiPainter;
class Window;
struct WindowOptions;

// What one frame cost, for the benchmarks. Heap counts are zero unless the counting allocator is
// linked in (see HeapCount.h).
struct FrameReport {
    double frame_ms = 0, engine_ms = 0, draw_ms = 0;  // wall time: whole frame, engine frame, issuing the drawing
    HeapCount engine_heap;  // the engine frame (game and engine code, main thread)
    HeapCount scene_heap;   // drawing the scene: the renderer and the GL driver's calls on the main thread
    HeapCount ui_heap;      // laying out and queuing the game's UI (the UI code and ImGui's lists)
    HeapCount all_heap;     // the whole frame on every thread, the driver's rasterisers included
};

struct LoopSettings {
    float fixed_dt = 0.0f;          // > 0: every frame advances this much (offscreen, benchmarks)
    long long max_frames = -1;      // -1: until quit
    double screenshot_after = -1.0; // seconds of the app's real clock
    std::filesystem::path screenshot_file;
    std::filesystem::path screenshot_dir;
    bool sound = true;
    // Called after each frame is drawn and finished, before the swap.
    std::function<void(const FrameReport&)> on_frame;
};

class GameView {
public:
    GameView(App& app, Window& window);
    ~GameView();
    // Sets up drawing; false with the reason.
    bool init(std::string* error);
    // Runs frames until quit, the frame limit or the timed screenshot. Returns the exit code.
    int run(const LoopSettings& settings);

    // One frame's drawing into the window's framebuffer (scene, UI, overlays).
    void draw();
    // Below 1 the world is drawn at that fraction of the window's resolution (at least 0.25) and
    // stretched to fit; the UI is always drawn at the window's own.
    void set_render_scale(float scale);
    float render_scale() const { return render_scale_; }
    DevOverlay& overlay() { return overlay_; }
    const DrawCounts& counts() const;
    // Has the scene renderer count the pixels it shades (the benchmark's overdraw figure).
    void set_count_pixels(bool on);
    int ui_elements() const { return ui_elements_; }

private:
    void take_screenshot(const std::filesystem::path& file);
    void handle_focus(bool focused);
    // Makes the window follow the app's full-screen and vsync choices (F11 flips the first).
    void follow_display_choices(bool toggle_fullscreen);

    App& app_;
    Window& window_;
    ImGuiLayer imgui_;
    EventPump events_;
    SoundOutput sound_;
    DevOverlay overlay_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<RenderTarget> world_target_;
    float render_scale_ = 1.0f;
    bool asked_fullscreen_ = false;
    bool vsync_ = true;
    int ui_elements_ = 0;
    double draw_ms_ = 0.0;
    HeapCount scene_heap_, ui_heap_;
};

}  // namespace tf
