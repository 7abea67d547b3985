// One frame of a large scene, destroying many objects, and scene loading cost.
#include <benchmark/benchmark.h>

#include <vector>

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

// What the frame above is measured against: the same two virtual calls on the same 10,000
// components, made from a plain list with nothing else (no lifecycle checks, no engine modules).
// The engine's frame aims at no more than twice this.
void BM_RawLoopOf5000Objects(benchmark::State& state) {
    Engine engine(TRAILFIRE_TEST_FIXTURES "/core");
    set_current_engine(&engine);
    SceneObject* root = engine.create_object("Root");
    std::vector<Component*> list;
    for (int i = 0; i < 5000; ++i) {
        SceneObject* o = engine.create_object("Item", i % 2 ? root : nullptr);
        list.push_back(o->add_component<Probe>());
        list.push_back(o->add_component<Probe>());
    }
    engine.run_frame(1.0f / 60);
    for (auto _ : state) {
        for (Component* c : list) c->on_frame();
        for (Component* c : list) c->on_late_frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    set_current_engine(nullptr);
}
BENCHMARK(BM_RawLoopOf5000Objects)->Unit(benchmark::kMicrosecond);

// Destroying N root objects in one frame: one sweep of the root list, so linear in N (it was a
// find-and-erase per object, quadratic: 100,000 roots took seconds).
void BM_DestroyManyRoots(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine engine(TRAILFIRE_TEST_FIXTURES "/core");
    set_current_engine(&engine);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SceneObject*> made;
        for (int i = 0; i < count; ++i) made.push_back(engine.create_object("Item"));
        state.ResumeTiming();
        for (SceneObject* o : made) engine.destroy(o);
        engine.run_frame(1.0f / 60);
    }
    state.SetComplexityN(state.range(0));
    set_current_engine(nullptr);
}
BENCHMARK(BM_DestroyManyRoots)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace tf
