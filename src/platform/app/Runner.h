#pragma once
// The ways the executable runs the game: headless (fixed frame time, no devices), in a window, or
// offscreen; and the named benchmarks of `trailfire bench NAME`.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/App.h"

namespace CLI {
class App;
}

namespace tf {

struct WindowOptions {
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    bool phone = false;           // 19.5:9 landscape, to check layouts
    bool vsync = true;
    float render_scale = 1.0f;    // the world's resolution as a fraction of the window's (0.25..1)
    double screenshot_after = -1.0;  // seconds; with screenshot_file, write one and exit
    std::string screenshot_file;
};
WindowOptions& window_options();
void add_window_options(CLI::App& cli);

// The windowed runner, provided by the window backend when it is built in.
using WindowedRunner = std::function<int(App& app, const WindowOptions& window)>;
void set_windowed_runner(WindowedRunner runner);

// Plays: in a window when a backend and a display (or offscreen drawing) are available,
// otherwise headless. Returns the process exit code.
int run_game(const AppOptions& options);
// Runs `frames` frames headless (or until quit / a signal).
int run_headless(App& app, long long frames);

using Benchmark = std::function<int(const AppOptions& options)>;
void register_benchmark(const std::string& name, Benchmark bench);
int run_benchmark(const std::string& name, const AppOptions& options);

}  // namespace tf
