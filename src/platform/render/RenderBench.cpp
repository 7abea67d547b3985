// `trailfire bench render`: a scene drawn offscreen, with vsync off, for a fixed number of frames;
// prints frames per second, the 50th and 99th percentile frame times, where the time goes and the
// heap allocations per frame. It draws the scene it is given (`--scene`, from the game's assets or
// `--assets`) or, with none, the fixture level `BenchLevel`, at the size `--window`/`--phone` ask for;
// `--level N` draws level N of a course scene.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include "platform/app/App.h"
#include "platform/PreferenceStore.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTarget.h"
#include "platform/window/GameView.h"
#include "platform/window/Window.h"

namespace tf {
namespace {

constexpr int kWarmUp = 30;  // first uploads and shader compiles are not the steady state

// Running sums over the measured frames; print_heap divides them by the frame count.
struct HeapTotals {
    HeapCount engine, scene, ui, all;
    void add(const FrameReport& r) {
        engine = {engine.calls + r.engine_heap.calls, engine.bytes + r.engine_heap.bytes};
        scene = {scene.calls + r.scene_heap.calls, scene.bytes + r.scene_heap.bytes};
        ui = {ui.calls + r.ui_heap.calls, ui.bytes + r.ui_heap.bytes};
        all = {all.calls + r.all_heap.calls, all.bytes + r.all_heap.bytes};
    }
};

// CPU time of every thread so far: on a shared machine it varies much less than wall time.
double cpu_ms() {
    // User and system time together: 2 s and 500000 us come to 2500 ms.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

void print_heap(const char* what, const HeapCount& h, double frames) {
    std::printf("    %-36s %9.2f allocations, %11.0f bytes\n", what, static_cast<double>(h.calls) / frames,
                static_cast<double>(h.bytes) / frames);
}

int bench_render(const AppOptions& given) {
    AppOptions o = given;
    if (o.assets_dir.empty() && o.scene.empty()) {
        o.assets_dir = default_assets_dir() / ".." / "tests" / "fixtures" / "render";
        o.scene = "BenchLevel";
    }
    if (o.data_dir.empty()) o.data_dir = std::filesystem::temp_directory_path() / "trailfire-bench-render";
    const long long frames = o.frames > 0 ? o.frames : 600;
    log::set_echo_level(log::Level::warn);

    App app(o);
    std::string why;
    if (!app.start(&why)) {
        std::fprintf(stderr, "bench render: %s\n", why.c_str());
        return 1;
    }
    if (o.bench_level >= 0) {
        // A course scene builds the level its key names as it loads: load it again with the key set
        // (the shooting levels read "level", the stunt levels "SelectedLevel").
        app.prefs().set_int("level", o.bench_level);
        app.prefs().set_int("SelectedLevel", o.bench_level);
        const std::string scene = app.engine().active_scene_name();
        if (!app.engine().load_scene_now(scene, &why)) {
            std::fprintf(stderr, "bench render: --level %d: %s\n", o.bench_level, why.c_str());
            return 1;
        }
    }
    WindowOptions w = window_options();
    w.vsync = false;
    w.fullscreen = false;
    auto window = Window::open(w, true, &why);
    if (!window) {
        std::fprintf(stderr, "bench render: cannot draw offscreen: %s\n", why.c_str());
        return 1;
    }
    GameView view(app, *window);
    if (!view.init(&why)) {
        std::fprintf(stderr, "bench render: %s\n", why.c_str());
        return 1;
    }
    view.set_render_scale(w.render_scale);
    view.set_count_pixels(true);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames + kWarmUp));
    LoopSettings s;
    s.fixed_dt = 1.0f / 60.0f;
    s.max_frames = frames + kWarmUp;
    s.sound = false;
    double engine_total = 0, draw_total = 0, pixels_total = 0;
    HeapTotals heap;
    double cpu_start = 0;
    s.on_frame = [&](const FrameReport& r) {
        ms.push_back(r.frame_ms);
        if (ms.size() == static_cast<std::size_t>(kWarmUp)) cpu_start = cpu_ms();
        if (ms.size() <= static_cast<std::size_t>(kWarmUp)) return;
        engine_total += r.engine_ms;
        pixels_total += static_cast<double>(std::max(0LL, view.counts().pixels));
        draw_total += r.draw_ms;
        heap.add(r);
    };
    view.run(s);
    const double cpu_total = cpu_ms() - cpu_start;
    if (static_cast<long long>(ms.size()) <= kWarmUp) {
        std::fprintf(stderr, "bench render: the scene ended after %zu frames\n", ms.size());
        return 1;
    }
    ms.erase(ms.begin(), ms.begin() + kWarmUp);
    double total = 0;
    for (double m : ms) total += m;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5))]; };
    const DrawCounts c = view.counts();
    const double n = static_cast<double>(ms.size());
    const glm::ivec2 size = window->size();
    std::printf("bench render: scene \"%s\", %zu frames at %dx%d (world at %.2f scale) offscreen on %s\n",
                app.engine().active_scene_name().c_str(), ms.size(), size.x, size.y, view.render_scale(),
                window->renderer_name().c_str());
    std::printf("  %.1f frames per second, p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", 1000.0 * n / total, pct(0.5),
                pct(0.99), sorted.back());
    std::printf("  mean per frame: engine %.2f ms, issuing the drawing %.2f ms, the rest (rasterising) %.2f ms\n",
                engine_total / n, draw_total / n, (total - engine_total - draw_total) / n);
    std::printf("  CPU time per frame, every thread: %.2f ms\n", cpu_total / n);
    std::printf("  per frame: %d draw calls, %d meshes (%d culled), %lld triangles, %d particles, %d UI elements\n",
                c.draw_calls, c.meshes, c.culled, c.triangles, c.particles, view.ui_elements());
    const glm::ivec2 world = scaled_size(size, view.render_scale());
    std::printf("  scene pixels shaded per frame: %.0f, %.2f times the %dx%d the world is drawn at\n", pixels_total / n,
                pixels_total / n / (static_cast<double>(world.x) * world.y), world.x, world.y);
    if (heap_counting()) {
        std::printf("  heap per frame (mean over the measured frames):\n");
        print_heap("engine frame (game and engine code)", heap.engine, n);
        print_heap("game UI (layout, text, ImGui lists)", heap.ui, n);
        print_heap("scene drawing (renderer + GL calls)", heap.scene, n);
        print_heap("whole frame, every thread", heap.all, n);
    } else {
        std::printf("  heap per frame: not counted in this build (sanitizers)\n");
    }
    return 0;
}

// The variable exists for its initialiser, which registers the benchmark during static
// initialisation.
const bool render_bench_registered = [] {
    register_benchmark("render", bench_render);
    return true;
}();

}  // namespace
}  // namespace tf
