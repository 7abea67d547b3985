// `trailfire bench level`: a level simulated headless, as fast as it goes, at the fixed frame time.
// Prints the start-up and the scene's load, then simulated seconds per wall second, frame times
// and the heap allocations of the steady frames. `--scene` picks the level ("Gameplay" by default),
// `--frames` how long it runs (3600: a minute of play).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/Runner.h"
#include "platform/core/HeapCount.h"
#include "platform/core/Log.h"

namespace tf {
namespace {

constexpr int kWarmUp = 60;  // the first second fills the pools and caches a level keeps using

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int bench_level(const AppOptions& given) {
    AppOptions o = given;
    o.headless = true;
    if (o.scene.empty()) o.scene = "Gameplay";
    if (o.data_dir.empty()) o.data_dir = std::filesystem::temp_directory_path() / "trailfire-bench-level";
    const long long frames = o.frames > 0 ? o.frames : 3600;
    log::set_echo_level(log::Level::warn);

    const auto t_start = std::chrono::steady_clock::now();
    App app(o);
    std::string why;
    if (!app.start(&why)) {
        std::fprintf(stderr, "bench level: %s\n", why.c_str());
        return 1;
    }
    const double start_ms = ms_since(t_start);
    const auto t_reload = std::chrono::steady_clock::now();
    if (!app.engine().load_scene_now(o.scene, &why)) {
        std::fprintf(stderr, "bench level: %s\n", why.c_str());
        return 1;
    }
    const double reload_ms = ms_since(t_reload);

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    std::uint64_t heap_calls = 0, heap_bytes = 0, frames_allocating = 0, worst_calls = 0;
    long long ran = 0;
    const auto t_run = std::chrono::steady_clock::now();
    for (; ran < frames + kWarmUp; ++ran) {
        const auto t0 = std::chrono::steady_clock::now();
        const HeapCount h0 = heap_count_all_threads();
        app.frame();
        const HeapCount h = heap_count_all_threads() - h0;
        const double frame_ms = ms_since(t0);
        if (ran >= kWarmUp) {
            ms.push_back(frame_ms);
            heap_calls += h.calls;
            heap_bytes += h.bytes;
            frames_allocating += h.calls > 0 ? 1 : 0;
            worst_calls = std::max(worst_calls, h.calls);
        }
        if (app.engine().quit_requested || App::quit_signalled()) break;
    }
    const double run_ms = ms_since(t_run);
    if (ms.empty()) {
        std::fprintf(stderr, "bench level: the scene ended in its first second\n");
        return 1;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5))]; };
    double total = 0;
    for (double m : ms) total += m;
    const double n = static_cast<double>(ms.size());
    const double simulated = static_cast<double>(ran) / o.fps;
    std::printf("bench level: scene \"%s\", %lld frames of %.4f s headless\n", app.engine().active_scene_name().c_str(),
                static_cast<long long>(ran), 1.0 / o.fps);
    std::printf("  start-up with the first load %.1f ms, loading it again %.1f ms\n", start_ms, reload_ms);
    std::printf("  %.0f simulated seconds per wall second; frame mean %.3f ms, p50 %.3f ms, p99 %.3f ms, worst %.3f ms\n",
                simulated / (run_ms / 1000.0), total / n, pct(0.5), pct(0.99), sorted.back());
    if (heap_counting())
        std::printf("  heap per steady frame: %.3f allocations, %.1f bytes; %llu of %zu frames allocate, at most %llu\n",
                    static_cast<double>(heap_calls) / n, static_cast<double>(heap_bytes) / n,
                    static_cast<unsigned long long>(frames_allocating), ms.size(),
                    static_cast<unsigned long long>(worst_calls));
    else
        std::printf("  heap per steady frame: not counted in this build (sanitizers)\n");
    app.shutdown();
    return 0;
}

const bool level_bench_registered = [] {
    register_benchmark("level", bench_level);
    return true;
}();

}  // namespace
}  // namespace tf
