#include "platform/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using tf::PreferenceStore;

namespace {

// A fresh directory per benchmark run, removed when the run ends.
struct TempDir {
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

std::vector<std::string> make_keys(int n)
{
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("progress.level" + std::to_string(i) + ".best");
    return keys;
}

// The cost of saving a level's worth of changes: 1,000 distinct keys, one durable commit.
void BM_SaveAfter1000Writes(benchmark::State& state)
{
    const TempDir dir;
    auto store = PreferenceStore::open(dir.path / "prefs.db",
                                       [&](const std::string& m) { state.SkipWithError(m.c_str()); });
    const auto keys = make_keys(1000);
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;  // new values every round, so every key is really dirty
        for (const auto& key : keys) store->set_int(key, round);
        store->save();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SaveAfter1000Writes)->Unit(benchmark::kMillisecond);

void BM_GetInt(benchmark::State& state)
{
    auto store = PreferenceStore::in_memory();
    const auto keys = make_keys(1000);
    for (std::size_t i = 0; i < keys.size(); ++i) store->set_int(keys[i], static_cast<std::int32_t>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->get_int(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_GetInt);

// Start-up cost: open, check and load a store of 1,000 keys.
void BM_Open1000Keys(benchmark::State& state)
{
    const TempDir dir;
    const fs::path path = dir.path / "prefs.db";
    {
        auto store = PreferenceStore::open(path, {});
        for (const auto& key : make_keys(1000)) store->set_int(key, 1);
    }
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::open(path, {}));
}
BENCHMARK(BM_Open1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
