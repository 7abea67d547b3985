// `trailfire bench level` and `trailfire bench stunt`: each level of the shooting scene ("Gameplay")
// or of the stunt scene ("Stunt mod") played whole, headless, as fast as it goes, at the fixed frame
// time, with the autoplay pilot riding: the opening, the ride and the ending, until a result panel
// shows ("Canvas/Complete" or the stunt scene's "Canvas/Win", or "Canvas/Fail") or `--frames`
// frames have run (default: five minutes of play). `--scene` plays another scene, `--level N` only
// its level N (a profile of one level; a level played alone may end otherwise than in the whole
// run, which plays it after the others in one store). The levels are the children of the scene's
// level root ("Levels", "StuntLevels"), each started by writing its index to the level key
// ("level", "SelectedLevel") before the load; a scene without that root is one level.
//
// Prints, per level, how it ended, simulated seconds per wall second and frame times, and the heap
// allocations of its steady frames (after the first second), told apart from the frames in which
// an object copy was made (spent shells, effects), which allocate by nature.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "platform/app/App.h"
#include "platform/app/Runner.h"
#include "platform/bike/Pilot.h"
#include "platform/core/Cloner.h"
#include "platform/core/HeapCount.h"
#include "platform/core/Log.h"

// Called after a counted frame that allocated, so a trace (tools/heap_trace.py) can tell the
// allocations of a frame that made copies, which the figure leaves out, from the steady ones.
extern "C" __attribute__((noinline, used, visibility("default"))) void tf_heap_traced_frame(int level, long long frame,
                                                                                          int made_copies) {
    asm volatile("" : : "r"(level), "r"(frame), "r"(made_copies) : "memory");
}

namespace tf {
namespace {

constexpr int kWarmUp = 60;  // the first second fills the pools and caches a level keeps using
constexpr long long kDefaultFrames = 5 * 60 * 60;

using Clock = std::chrono::steady_clock;

struct Course {
    const char* name;        // of the benchmark
    const char* scene;       // played unless --scene names another
    const char* levels_root; // whose children are the levels
    const char* level_key;   // the preference the scene starts its level from
};

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct LevelRun {
    int level = 0;
    const char* result = "none";
    long long frames = 0;
    double wall_ms = 0.0, load_ms = 0.0;
    std::vector<double> ms;  // steady frames
    std::uint64_t steady = 0, steady_calls = 0, steady_bytes = 0, steady_allocating = 0, steady_worst = 0;
    std::uint64_t copy_frames = 0, copy_calls = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

bool shown(const SceneObject* o) { return o && o->active_in_scene(); }

bool play_level(App& app, const Course& course, const std::string& scene, int level, bool levels, long long cap,
                LevelRun& run) {
    Engine& e = app.engine();
    run.level = level;
    if (levels) app.prefs().set_int(course.level_key, level);
    std::string why;
    const auto t_load = Clock::now();
    if (!e.load_scene_now(scene, &why)) {
        std::fprintf(stderr, "bench %s: %s\n", course.name, why.c_str());
        return false;
    }
    run.load_ms = ms_since(t_load);
    if (Pilot* pilot = e.system<Pilot>()) pilot->set_on(true);
    const SceneObject* complete = e.find_object("Canvas/Complete");
    const SceneObject* win = e.find_object("Canvas/Win");
    const SceneObject* fail = e.find_object("Canvas/Fail");
    run.ms.reserve(static_cast<std::size_t>(cap));
    const auto t_run = Clock::now();
    for (; run.frames < cap; ++run.frames) {
        const long long copies = Cloner::copies_made();
        const auto t0 = Clock::now();
        const bool counted = run.frames >= kWarmUp;
        heap_trace_this_thread(counted);
        const HeapCount h0 = heap_count_all_threads();
        app.frame();
        const HeapCount h = heap_count_all_threads() - h0;
        heap_trace_this_thread(false);
        const double frame_ms = ms_since(t0);
        if (counted && h.calls > 0) tf_heap_traced_frame(level, run.frames, Cloner::copies_made() != copies ? 1 : 0);
        if (counted) {
            if (Cloner::copies_made() != copies) {
                ++run.copy_frames;
                run.copy_calls += h.calls;
            } else {
                run.ms.push_back(frame_ms);
                ++run.steady;
                run.steady_calls += h.calls;
                run.steady_bytes += h.bytes;
                run.steady_allocating += h.calls > 0 ? 1 : 0;
                run.steady_worst = std::max(run.steady_worst, h.calls);
            }
        }
        if (shown(complete) || shown(win) || shown(fail)) {
            run.result = shown(fail) ? "fail" : "complete";
            ++run.frames;
            break;
        }
        if (e.quit_requested || App::quit_signalled()) break;
    }
    run.wall_ms = ms_since(t_run);
    return true;
}

int bench_levels(const Course& course, const AppOptions& given) {
    AppOptions o = given;
    o.headless = true;
    if (o.scene.empty()) o.scene = course.scene;
    if (o.data_dir.empty()) o.data_dir = std::filesystem::temp_directory_path() / (std::string("trailfire-bench-") + course.name);
    const long long cap = o.frames > 0 ? o.frames : kDefaultFrames;
    log::set_echo_level(log::Level::warn);

    const auto t_start = Clock::now();
    App app(o);
    std::string why;
    if (!app.start(&why)) {
        std::fprintf(stderr, "bench %s: %s\n", course.name, why.c_str());
        return 1;
    }
    const double start_ms = ms_since(t_start);
    const SceneObject* root = app.engine().find_object(course.levels_root);
    const bool levels = root && root->child_count() > 0;
    const int count = levels ? static_cast<int>(root->child_count()) : 1;
    if (o.bench_level >= count) {
        std::fprintf(stderr, "bench %s: --level %d: scene \"%s\" has levels 0 to %d\n", course.name, o.bench_level,
                     o.scene.c_str(), count - 1);
        return 1;
    }
    const int first = std::max(0, o.bench_level), last = o.bench_level >= 0 ? o.bench_level : count - 1;

    std::printf("bench %s: scene \"%s\", %d level(s), at most %lld frames of %.4f s each, the pilot riding\n",
                course.name, o.scene.c_str(), last - first + 1, cap, 1.0 / o.fps);
    std::printf("  start-up with the first load %.1f ms\n", start_ms);
    if (!heap_counting()) std::printf("  heap: not counted in this build (sanitizers)\n");
    std::vector<double> speeds;
    std::uint64_t all_steady = 0, all_calls = 0;
    for (int level = first; level <= last; ++level) {
        LevelRun run;
        if (!play_level(app, course, o.scene, level, levels, cap, run)) return 1;
        const double simulated = static_cast<double>(run.frames) / o.fps;
        const double speed = simulated / (run.wall_ms / 1000.0);
        speeds.push_back(speed);
        std::printf("  level %d: %s after %.1f s (%lld frames), load %.1f ms; %.0f simulated s per wall s; "
                    "frame p50 %.3f ms, p99 %.3f ms\n",
                    level, run.result, simulated, run.frames, run.load_ms, speed, percentile(run.ms, 0.5),
                    percentile(run.ms, 0.99));
        if (heap_counting()) {
            const double n = std::max<double>(1.0, static_cast<double>(run.steady));
            std::printf("    heap per steady frame %.3f allocations, %.1f bytes; %llu of %llu frames allocate, at most %llu; "
                        "%llu frames made copies, %llu allocations\n",
                        static_cast<double>(run.steady_calls) / n, static_cast<double>(run.steady_bytes) / n,
                        static_cast<unsigned long long>(run.steady_allocating), static_cast<unsigned long long>(run.steady),
                        static_cast<unsigned long long>(run.steady_worst), static_cast<unsigned long long>(run.copy_frames),
                        static_cast<unsigned long long>(run.copy_calls));
        }
        all_steady += run.steady;
        all_calls += run.steady_calls;
        if (app.engine().quit_requested || App::quit_signalled()) break;
    }
    std::sort(speeds.begin(), speeds.end());
    std::printf("  simulated s per wall s over the levels: min %.0f, median %.0f", speeds.front(),
                speeds[speeds.size() / 2]);
    if (heap_counting())
        std::printf("; heap per steady frame over all %.3f", static_cast<double>(all_calls) / std::max<double>(1.0, static_cast<double>(all_steady)));
    std::printf("\n");
    app.shutdown();
    return 0;
}

const bool level_bench_registered = [] {
    for (const Course& c : {Course{"level", "Gameplay", "Levels", "level"},
                            Course{"stunt", "Stunt mod", "StuntLevels", "SelectedLevel"}})
        register_benchmark(c.name, [c](const AppOptions& o) { return bench_levels(c, o); });
    return true;
}();

}  // namespace
}  // namespace tf
