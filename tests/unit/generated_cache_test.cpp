// The on-disk cache of generated textures and sounds: what it stores comes back only for the same
// kind, generator and recipe, damaged files are misses, and cached assets equal freshly made ones.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Assets.h"
#include "platform/core/GeneratedCache.h"
#include "platform/core/HeightGrid.h"
#include "platform/core/Reflection.h"
#include "platform/looks/Texture.h"

using namespace tf;

namespace {

class GeneratedCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("trailfire-generated-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        set_generated_cache_dir(dir);
    }
    void TearDown() override {
        set_generated_cache_dir({});
        std::filesystem::remove_all(dir);
    }
    // Every file the cache wrote, rewritten by `damage`.
    template <class F> void damage_all(F&& damage) {
        for (const auto& f : std::filesystem::directory_iterator(dir)) {
            std::string bytes;
            {
                std::ifstream in(f.path(), std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            damage(bytes);
            std::ofstream(f.path(), std::ios::binary | std::ios::trunc) << bytes;
        }
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(GeneratedCacheTest, GivesBackOnlyTheSameRecipeAndMissesOnDamage) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 250};
    write_generated("texture", "gen 1", "noise 64", bytes);
    EXPECT_EQ(read_generated("texture", "gen 1", "noise 64"), bytes);
    EXPECT_FALSE(read_generated("texture", "gen 2", "noise 64"));  // the generator changed
    EXPECT_FALSE(read_generated("texture", "gen 1", "noise 65"));
    EXPECT_FALSE(read_generated("sound", "gen 1", "noise 64"));

    struct Case {
        const char* what;
        void (*damage)(std::string&);
    };
    const Case cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"longer than it says", [](std::string& b) { b += "x"; }},
        {"another recipe's header", [](std::string& b) { b[b.find("noise 64") + 7] = '5'; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        write_generated("texture", "gen 1", "noise 64", bytes);
        damage_all(c.damage);
        EXPECT_FALSE(read_generated("texture", "gen 1", "noise 64")) << c.what;
    }

    set_generated_cache_dir({});  // off: nothing stored, nothing read
    write_generated("texture", "gen 1", "off", bytes);
    EXPECT_FALSE(read_generated("texture", "gen 1", "off"));
}

TEST_F(GeneratedCacheTest, CachedTexturesAndSoundsEqualFreshOnes) {
    const nlohmann::json desc = {{"pattern", "noise"}, {"size", 32}, {"colours", {"#203040", "#a0b0c0"}}, {"smooth", false}};
    auto made = generate_texture(desc, "rock");
    auto idle = synthesise_clip("engine_idle", 3);
    ASSERT_TRUE(made && idle);
    EXPECT_FALSE(std::filesystem::is_empty(dir));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "read back" : "after the files were damaged");
        auto t = generate_texture(desc, "rock");
        EXPECT_EQ(t->width, made->width);
        EXPECT_EQ(t->height, made->height);
        EXPECT_EQ(t->smooth, made->smooth);
        EXPECT_EQ(t->repeat, made->repeat);
        EXPECT_EQ(t->path, "rock");
        EXPECT_EQ(t->rgba, made->rgba);
        auto c = synthesise_clip("engine_idle", 3);
        EXPECT_EQ(c->samples, idle->samples);
        EXPECT_EQ(c->loopable, idle->loopable);
        EXPECT_NE(synthesise_clip("engine_idle", 4)->samples, idle->samples);  // the seed is part of the recipe
        damage_all([](std::string& b) { b.resize(b.size() / 2); });
    }
    // A bad description is still refused, cache or not.
    EXPECT_THROW(generate_texture({{"pattern", "plaid"}}, "x"), std::invalid_argument);
}

// A ground read back from the cache is the one its file holds; an edited file is read afresh, and
// a bad one fails as it would without the cache.
TEST_F(GeneratedCacheTest, CachedHeightsFollowTheirFile) {
    const std::filesystem::path root = dir.string() + "-assets";
    std::filesystem::create_directories(root / "heights");
    auto write = [&](const char* text) { std::ofstream(root / "heights/g.json", std::ios::trunc) << text; };
    auto load = [&] { return Assets(root).get<const HeightGrid>("heights", "heights/g"); };
    write(R"({"columns": 2, "rows": 2, "heights": [[0, 1], [2, 3.5]]})");
    const auto fresh = load();
    bool stored = false;
    for (const auto& f : std::filesystem::directory_iterator(dir)) stored = stored || f.path().filename().string().rfind("heights-", 0) == 0;
    EXPECT_TRUE(stored);
    const auto cached = load();
    EXPECT_EQ(cached->heights, (std::vector<float>{0, 1, 2, 3.5f}));
    EXPECT_EQ(cached->columns, 2);
    EXPECT_EQ(cached->path, "heights/g");
    write(R"({"columns": 2, "rows": 2, "heights": [[0, 1], [2, 9]]})");
    EXPECT_EQ(load()->heights[3], 9.0f);
    write(R"({"columns": 2, "rows": 2, "heights": [[0, 1], [2]]})");
    EXPECT_THROW(load(), SceneError);
    std::filesystem::remove_all(root);
}
