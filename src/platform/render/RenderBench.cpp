// `trailfire bench render`: a scene shaped like a level, drawn offscreen at 1280x720 for a fixed
// number of frames; prints frames per second and the 50th and 99th percentile frame times.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/window/GameView.h"
#include "platform/window/Window.h"

namespace tf {
namespace {

constexpr int kWarmUp = 30;  // first uploads and shader compiles are not the steady state

int bench_render(const AppOptions& given) {
    AppOptions o = given;
    if (o.assets_dir.empty()) o.assets_dir = default_assets_dir() / ".." / "tests" / "fixtures" / "render";
    if (o.scene.empty()) o.scene = "BenchLevel";
    if (o.data_dir.empty()) o.data_dir = std::filesystem::temp_directory_path() / "trailfire-bench-render";
    const long long frames = o.frames > 0 ? o.frames : 600;
    log::set_echo_level(log::Level::warn);

    App app(o);
    std::string why;
    if (!app.start(&why)) {
        std::fprintf(stderr, "bench render: %s\n", why.c_str());
        return 1;
    }
    WindowOptions w;
    w.size = {1280, 720};
    w.vsync = false;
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
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames + kWarmUp));
    LoopSettings s;
    s.fixed_dt = 1.0f / 60.0f;
    s.max_frames = frames + kWarmUp;
    s.sound = false;
    double engine_total = 0, draw_total = 0;
    s.on_frame = [&](double frame_ms, double engine_ms, double draw_ms) {
        ms.push_back(frame_ms);
        if (ms.size() > static_cast<std::size_t>(kWarmUp)) engine_total += engine_ms, draw_total += draw_ms;
    };
    view.run(s);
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
    std::printf("bench render: %zu frames at 1280x720 offscreen on %s\n", ms.size(), window->renderer_name().c_str());
    std::printf("  %.1f frames per second, p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", 1000.0 * ms.size() / total, pct(0.5),
                pct(0.99), sorted.back());
    std::printf("  mean per frame: engine %.2f ms, issuing the drawing %.2f ms, the rest (rasterising) %.2f ms\n",
                engine_total / n, draw_total / n, (total - engine_total - draw_total) / n);
    std::printf("  per frame: %d draw calls, %d meshes (%d culled), %lld triangles, %d particles, %d UI elements\n",
                c.draw_calls, c.meshes, c.culled, c.triangles, c.particles, view.ui_elements());
    return 0;
}

const bool registered = [] {
    register_benchmark("render", bench_render);
    return true;
}();

}  // namespace
}  // namespace tf
