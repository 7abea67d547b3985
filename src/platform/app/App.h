#pragma once
// One run of the game: the data directory and its preference store, the project configuration,
// the build list and the engine. The headless runner, the scenario runner and the window all
// drive an App frame by frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tf {

class PreferenceStore;

struct AppOptions {
    bool headless = false;
    bool offscreen = false;
    std::string scene;                      // empty: the first scene of the build
    long long frames = -1;                  // headless: frames to run (-1: until quit)
    std::filesystem::path data_dir;         // empty: $XDG_DATA_HOME/trailfire or ~/.local/share/trailfire
    std::filesystem::path assets_dir;       // empty: the project's assets/
    std::uint32_t seed = 12345;
    bool dev = false;
    float fps = 60.0f;                      // headless frame rate (fixed frame time 1/fps)
    bool pilot = false;                     // the autoplay pilot rides from the start
    int bench_level = -1;                   // a level benchmark: only this level (-1: every level)
};

std::filesystem::path default_data_dir();
std::filesystem::path default_assets_dir();

class App {
public:
    explicit App(AppOptions options);
    ~App();  // a normal exit (saves) unless crash() ran

    // Opens the store, reads assets/config.json and assets/build.json and loads the start scene.
    bool start(std::string* error);
    // One frame of 1/fps seconds (headless), or of the given real time.
    void frame();
    void frame(float real_seconds);
    // Normal exit: every object is destroyed with its lifecycle calls, the store is saved.
    void shutdown();
    // Abrupt end, as by SIGKILL: no lifecycle calls, unsaved preference changes are lost.
    void crash();

    Engine& engine() { return *engine_; }
    PreferenceStore& prefs() { return *prefs_; }
    const AppOptions& options() const { return options_; }
    const nlohmann::json& config() const { return config_; }
    bool running() const { return engine_ != nullptr; }

    // Set by a signal handler or the window; checked between frames.
    static void request_quit_from_signal();
    static bool quit_signalled();
    static void install_signal_handlers();

private:
    AppOptions options_;
    nlohmann::json config_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Engine> engine_;
};

// The project configuration (assets/config.json) of the running app, for services that read it.
const nlohmann::json& app_config();
// The data directory of the running app (empty when none runs), for services that write files there.
const std::filesystem::path& app_data_dir();

}  // namespace tf
