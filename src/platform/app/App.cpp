/*
 * Brings one run of the game up and takes it down again. start() opens the preference store in the
 * data folder, builds the engine, reads config.json and build.json and loads a scene; frame() then
 * advances the engine until shutdown() or crash() tears both down. The engine is given a plain
 * pointer to the store, so it is made after the store and destroyed before it. File-level pointers
 * let other code reach the run's configuration and data folder, and a process-wide flag carries
 * quit requests.
 */
#include "platform/app/App.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/PreferenceStore.h"
#include "platform/bike/Pilot.h"
#include "platform/core/Assets.h"
#include "platform/core/GeneratedCache.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {
namespace {
std::atomic<bool> g_quit{false};
const nlohmann::json* g_config = nullptr;
const std::filesystem::path* g_data_dir = nullptr;

// A signal handler may do very little beyond setting a lock-free atomic, so it only raises the
// flag and the frame loops end the run.
extern "C" void on_quit_signal(int) { g_quit.store(true); }
}  // namespace

const nlohmann::json& app_config() {
    // An empty object rather than a null value, so callers can look up keys the same way when no
    // app runs.
    static const nlohmann::json empty = nlohmann::json::object();
    return g_config ? *g_config : empty;
}

const std::filesystem::path& app_data_dir() {
    static const std::filesystem::path none;
    return g_data_dir ? *g_data_dir : none;
}

std::filesystem::path default_data_dir() {
    // A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_DATA_HOME the
    // result is /home/u/.local/share/trailfire.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "trailfire";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/trailfire";
    return std::filesystem::current_path() / ".trailfire";
}

std::filesystem::path default_assets_dir() {
    if (const char* a = std::getenv("TRAILFIRE_ASSETS"); a && *a) return a;
    return TRAILFIRE_ASSETS_DIR;
}

void App::request_quit_from_signal() { g_quit.store(true); }
bool App::quit_signalled() { return g_quit.load(); }
void App::install_signal_handlers() {
    std::signal(SIGINT, on_quit_signal);
    std::signal(SIGTERM, on_quit_signal);
}

App::App(AppOptions options) : options_(std::move(options)) {
    if (options_.data_dir.empty()) options_.data_dir = default_data_dir();
    if (options_.assets_dir.empty()) options_.assets_dir = default_assets_dir();
}

App::~App() { shutdown(); }

bool App::start(std::string* error) {
    // Each failure is told once, here; the callers only pass `error` on.
    auto fail = [&](const std::string& msg) {
        log::notice(msg);
        if (error) *error = msg;
        engine_.reset();
        prefs_.reset();
        return false;
    };
    std::error_code ec;
    // A folder that already exists is no error here; ec is set only when the folder cannot be
    // made.
    std::filesystem::create_directories(options_.data_dir, ec);
    if (ec) return fail("cannot create the data folder '" + options_.data_dir.string() + "': " + ec.message());
    // The store outlives this call and tells later problems (failed saves) on its own.
    auto last_notice = std::make_shared<std::string>();
    prefs_ = PreferenceStore::open(options_.data_dir / "prefs.sqlite", [last_notice](const std::string& notice) {
        log::notice(notice);
        *last_notice = notice;
    });
    if (!prefs_) {
        if (error) *error = *last_notice;  // already told
        return false;
    }
    // Generated textures and sounds made by an earlier run are read back rather than made again.
    set_generated_cache_dir(options_.data_dir / "cache");

    engine_ = std::make_unique<Engine>(options_.assets_dir);
    set_current_engine(engine_.get());
    engine_->prefs = prefs_.get();
    engine_->dev_environment = options_.dev;
    engine_->time.seed(options_.seed);
    if (options_.pilot)
        if (Pilot* pilot = engine_->system<Pilot>()) pilot->set_on(true);

    try {
        config_ = engine_->assets().read_json("config.json");
        // Points into this App and is set before the scene loads, so objects created by the load
        // can already read app_config().
        g_config = &config_;
        g_data_dir = &options_.data_dir;
        if (config_.contains("fixed_step")) engine_->time.fixed_step = config_["fixed_step"].get<float>();
        if (config_.contains("max_fixed_steps")) engine_->time.max_fixed_steps = config_["max_fixed_steps"].get<int>();
        nlohmann::json build = engine_->assets().read_json("build.json");
        if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array())
            throw SceneError("build.json", "/scenes", "expected a list of scenes");
        // Collected locally and handed to the engine only once every entry has passed its checks.
        std::vector<SceneEntry> scenes;
        for (std::size_t i = 0; i < build["scenes"].size(); ++i) {
            const auto& s = build["scenes"][i];
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
                !s["file"].is_string())
                throw SceneError("build.json", "/scenes/" + std::to_string(i),
                                 "expected {\"name\": \"Scene\", \"file\": \"scenes/x.json\"}");
            scenes.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
        }
        // The choice of the start scene below takes build().front(), which needs at least one
        // entry.
        if (scenes.empty()) throw SceneError("build.json", "/scenes", "the build has no scenes");
        engine_->set_build(std::move(scenes));
    } catch (const SceneError& e) {
        return fail(e.what());
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("config.json: ") + e.what());
    }

    std::string scene = options_.scene.empty() ? engine_->build().front().name : options_.scene;
    std::string why;
    if (!engine_->load_scene_now(scene, &why)) return fail(why);
    return true;
}

void App::frame() { frame(1.0f / options_.fps); }

void App::frame(float real_seconds) {
    // Does nothing before start() or after the run has ended.
    if (engine_) engine_->run_frame(real_seconds);
}

void App::shutdown() {
    if (engine_) {
        // The engine goes while it is still the current one and the store is still open, so
        // lifecycle calls can use both.
        engine_.reset();  // lifecycle calls for every object
        set_current_engine(nullptr);
    }
    prefs_.reset();  // saves; a failure is told once, as a loss
    g_config = nullptr;
    g_data_dir = nullptr;
}

void App::crash() {
    if (engine_) {
        // Must come before the reset, which would otherwise make the lifecycle calls of a normal
        // exit. Likewise unsaved changes are discarded before the store closes, since closing
        // saves. The destructor's later shutdown() then finds both pointers null and saves
        // nothing.
        engine_->abandon();
        engine_.reset();
        set_current_engine(nullptr);
    }
    if (prefs_) {
        prefs_->discard_unsaved();
        prefs_.reset();
    }
    g_config = nullptr;
    g_data_dir = nullptr;
}

}  // namespace tf
