// One frame of a level fight (tests/bench/make_combat_fight.py): both of the rider's guns firing,
// five enemy cars shooting back, ten barrels and ten crates in the rider's sights. The time is a
// headless frame's (game logic and physics, no drawing); the counter is the heap allocations per
// steady frame, with the spent shells (one template copy per shot) and without them. A copy
// allocates by nature (its objects, components and physics body are new): what the copies cost is
// counted apart ("shell_allocs_per_frame"), so "allocs_per_frame" is everything else.
#include <benchmark/benchmark.h>

#include "platform/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/HeapCount.h"
#include "platform/ui/Image.h"
#include "shooting/Coin.h"
#include "shooting/Enemy_controller.h"
#include "shooting/GunPool.h"
#include "shooting/Hardals.h"

namespace tf {
namespace {

struct Fight {
    Engine engine{TRAILFIRE_TEST_FIXTURES "/combat"};
    std::unique_ptr<PreferenceStore> store = PreferenceStore::in_memory();
    std::vector<Image*> bars;
    std::vector<Coin*> crates;

    explicit Fight(bool shells) {
        set_current_engine(&engine);
        engine.prefs = store.get();
        engine.set_build({{"Fight", "scenes/fight.json"}});
        engine.load_scene_now("Fight");
        for (Enemy_controller* e : engine.find_all<Enemy_controller>(true)) bars.push_back(e->bar.get());
        for (Hardals* h : engine.find_all<Hardals>(true)) bars.push_back(h->healthBar.get());
        crates = engine.find_all<Coin>(true);
        if (!shells)
            for (GunPool* g : engine.find_all<GunPool>(true)) g->shell = nullptr;
        for (int i = 0; i < 300; ++i) frame();  // 5 s: every pool cycling, shells at their steady count
    }
    ~Fight() {
        engine.prefs = nullptr;
        set_current_engine(nullptr);
    }
    // The targets never run out: bars are emptied before they fill, broken crates are put back.
    void keep_targets() {
        for (Image* b : bars) b->set_fill(0.0f);
        for (Coin* c : crates) {
            if (!c->check && c->object().active_self()) continue;
            c->check = c->health = c->isDestroyed = false;
            c->object().tag = "coin";
            c->object().set_active(true);
            c->create->set_active(true);
            c->glow->set_active(true);
            c->explosion->set_active(false);
        }
    }
    void frame() {
        keep_targets();
        engine.run_frame(1.0f / 60.0f);
    }
};

void BM_CombatFrame(benchmark::State& state) {
    if (!heap_counting()) state.SkipWithError("built without the counting allocator");
    Fight fight(state.range(0) != 0);
    std::uint64_t allocations = 0, copy_work = 0;
    for (auto _ : state) {
        fight.keep_targets();
        const HeapCount all = heap_count_this_thread();
        const HeapCount copies = heap_count_copy_work_this_thread();
        fight.engine.run_frame(1.0f / 60.0f);
        const std::uint64_t shells = (heap_count_copy_work_this_thread() - copies).calls;
        copy_work += shells;
        allocations += (heap_count_this_thread() - all).calls - shells;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["shell_allocs_per_frame"] = static_cast<double>(copy_work) / frames;
}
BENCHMARK(BM_CombatFrame)->ArgName("shells")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
