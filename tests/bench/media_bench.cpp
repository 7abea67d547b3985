// Costs of the looks and audio model: generated textures and clips (start-up), terrain meshes,
// a frame of weather particles and of many audio sources.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/ParticleEmitter.h"
#include "platform/looks/Texture.h"

namespace tf {
namespace {

void BM_NoiseTexture256(benchmark::State& state) {
    nlohmann::json d = {{"pattern", "noise"}, {"size", 256}, {"colours", {"#404040", "#a0a0a0"}}, {"seed", 3}};
    for (auto _ : state) benchmark::DoNotOptimize(generate_texture(d, "rock"));
}
BENCHMARK(BM_NoiseTexture256)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMenuMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synthesise_clip("menu_music"));
}
BENCHMARK(BM_SynthesiseMenuMusic)->Unit(benchmark::kMillisecond);

void BM_HeightField256(benchmark::State& state) {
    std::vector<float> h(256 * 256);
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = static_cast<float>(i % 17) * 0.1f;
    for (auto _ : state) benchmark::DoNotOptimize(Mesh::height_field(h, 256, 256, {500, 500}));
}
BENCHMARK(BM_HeightField256)->Unit(benchmark::kMillisecond);

// Rain and snow at their caps, plus 100 looping sources, over one frame.
void BM_FrameOfWeatherAndSources(benchmark::State& state) {
    Engine engine(TRAILFIRE_TEST_FIXTURES "/media");
    set_current_engine(&engine);
    for (const char* preset : {"rain", "snow"}) {
        auto* p = engine.create_object(preset)->add_component<ParticleEmitter>();
        p->preset = preset;
        p->max_particles = 2000;
        p->object().set_active(false);
        p->object().set_active(true);
    }
    auto clip = synthesise_clip("engine_idle");
    for (int i = 0; i < 100; ++i) {
        auto* s = engine.create_object("S")->add_component<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->Play();
    }
    for (int i = 0; i < 600; ++i) engine.run_frame(1.0f / 60);  // fill up to the caps
    for (auto _ : state) engine.run_frame(1.0f / 60);
    set_current_engine(nullptr);
}
BENCHMARK(BM_FrameOfWeatherAndSources)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
