#pragma once
// Everything the window shows and plays for one app: the scene renderer, the UI painter, the
// developer overlays, the sound output, and the frame loop that drives the app.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/DevOverlay.h"
#include "platform/window/EventPump.h"
#include "platform/window/ImGuiLayer.h"
#include "platform/window/SoundOutput.h"

namespace tf {

class App;
class SceneRenderer;
class UiPainter;
class Window;
struct WindowOptions;

struct LoopSettings {
    float fixed_dt = 0.0f;          // > 0: every frame advances this much (offscreen, benchmarks)
    long long max_frames = -1;      // -1: until quit
    double screenshot_after = -1.0; // seconds of the app's real clock
    std::filesystem::path screenshot_file;
    std::filesystem::path screenshot_dir;
    bool sound = true;
    // Called after each frame is drawn and finished, before the swap: wall time of the whole frame,
    // of the engine frame and of issuing the drawing, in milliseconds.
    std::function<void(double frame_ms, double engine_ms, double draw_ms)> on_frame;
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
    DevOverlay& overlay() { return overlay_; }
    const DrawCounts& counts() const;
    int ui_elements() const { return ui_elements_; }

private:
    void take_screenshot(const std::filesystem::path& file);
    void handle_focus(bool focused);

    App& app_;
    Window& window_;
    ImGuiLayer imgui_;
    EventPump events_;
    SoundOutput sound_;
    DevOverlay overlay_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<UiPainter> painter_;
    int ui_elements_ = 0;
    double draw_ms_ = 0.0;
};

}  // namespace tf
