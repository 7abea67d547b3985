// One frame of a large scene, and scene loading cost.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/testkit/Probe.h"

namespace tf {
namespace {

// 5,000 objects with two components each (every-frame and late calls on all of them).
void BM_FrameOf5000Objects(benchmark::State& state) {
    Engine engine(TRAILFIRE_TEST_FIXTURES "/core");
    set_current_engine(&engine);
    SceneObject* root = engine.create_object("Root");
    for (int i = 0; i < 5000; ++i) {
        SceneObject* o = engine.create_object("Item", i % 2 ? root : nullptr);
        o->add_component<Probe>();
        o->add_component<Probe>();
    }
    engine.run_frame(1.0f / 60);
    for (auto _ : state) engine.run_frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
    set_current_engine(nullptr);
}
BENCHMARK(BM_FrameOf5000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
