// `trailfire bench ui`: lays out and hit tests a HUD-sized canvas (300 elements in nested panels),
// the work the UI module and the renderer each do once a frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/app/Runner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace tf {
namespace {

// Each panel draws its own image plus an image and a label for each of 15 buttons, 31 graphics, so
// ten panels give 310.
int run_ui_bench(const AppOptions& options) {
    Engine engine(options.assets_dir.empty() ? default_assets_dir() : options.assets_dir);
    set_current_engine(&engine);
    SceneObject* root = engine.create_object("Canvas");
    root->add_component<Canvas>();
    for (int p = 0; p < 10; ++p) {
        SceneObject* panel = engine.create_object("Panel" + std::to_string(p), root);
        auto* r = panel->add_component<RectLayout>();
        // Centres run from -700 to 650 in steps of 150, which leaves a gap of 10 between panels
        // 140 wide.
        r->position = {static_cast<float>(p * 150 - 700), 0};
        r->size = {140, 1000};
        panel->add_component<Image>();
        for (int i = 0; i < 15; ++i) {
            SceneObject* b = engine.create_object("Button" + std::to_string(i), panel);
            auto* br = b->add_component<RectLayout>();
            br->anchor_min = br->anchor_max = {0.5f, 0.0f};
            // Measured down from the panel's top edge: rows are 64 apart and 56 high, and the last
            // centre is 30 + 14 * 64 = 926, inside the panel's 1000.
            br->position = {0, 30.0f + i * 64.0f};
            br->size = {120, 56};
            b->add_component<Image>();
            b->add_component<Button>();
            SceneObject* label = engine.create_object("Label", b);
            label->add_component<RectLayout>()->stretch_full();
            label->add_component<Text>()->text = "Level " + std::to_string(i + 1);
        }
    }
    engine.run_frame(1.0f / 60.0f);
    UiSystem* ui = engine.system<UiSystem>();
    const int rounds = 2000;
    std::vector<double> layout_us, hit_us;
    std::size_t items = 0;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        // Builds a new cache on each call, so this figure includes growing the buffers.
        auto l = layout_ui(engine, {1280, 720});
        auto t1 = std::chrono::steady_clock::now();
        // The point moves every round, for example to (200, 680) in round 200. hit_test lays out
        // the canvases itself before searching, so its time includes a layout.
        SceneObject* hit = ui->hit_test({static_cast<float>(i % 1280), static_cast<float>((i * 7) % 720)});
        auto t2 = std::chrono::steady_clock::now();
        items = l.empty() ? 0 : l[0].items.size();
        (void)hit;
        layout_us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        hit_us.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    auto pct = [](std::vector<double> v, double q) {
        // Sorts its own copy, leaving the samples in order. With 2000 samples, q = 0.99 picks
        // index 1979; an empty list would have no valid index.
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(q * (v.size() - 1))];
    };
    std::printf("ui: %zu drawn elements, %d rounds\n", items, rounds);
    std::printf("  layout_ui  p50 %.1f us  p99 %.1f us\n", pct(layout_us, 0.5), pct(layout_us, 0.99));
    std::printf("  hit_test   p50 %.1f us  p99 %.1f us\n", pct(hit_us, 0.5), pct(hit_us, 0.99));
    // The engine is a local, so the global pointer is cleared before it goes out of scope.
    set_current_engine(nullptr);
    return 0;
}

[[maybe_unused]] const bool ui_benchmark_registered = [] {
    register_benchmark("ui", run_ui_bench);
    return true;
}();

}  // namespace
}  // namespace tf
