// One frame of the level-0 fight: the real "Gameplay" scene with level 0 loaded through the app
// (its templates, layers and the physics configuration with its ignored layer pairs), the ride
// started, then staged so the fight lasts: the rider stands on the road with both guns firing,
// the level's five vehicles (three cars, two bikes) stand 22 to 28 m ahead shooting back, and
// twenty barrels and crates (the level's own four and copies of them) stand in between. The time
// is a headless frame's (game logic and physics, no drawing); the counters are the heap
// allocations per steady frame, with the spent shells (one template copy per shot) and without
// them. A copy allocates by nature (its objects, components and physics body are new): what the
// copies cost is counted apart ("shell_allocs_per_frame"), so "allocs_per_frame" is everything
// else. The gun counters (how many guns, and the fewest shots per second of game time of any one
// of them) show that every gun of the fight fires through the measured frames, and
// "barrels_and_crates" that the twenty stand in the played level.
//
// BM_CombatFrameFixture is the older hand-made fight (tests/bench/make_combat_fight.py): the same
// components on a flat box, default layers, no ignored pairs. Kept as the figure the earlier
// measurements were taken on, so the two can be compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "platform/PreferenceStore.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/HeapCount.h"
#include "platform/core/Log.h"
#include "platform/motion/PathFollower.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "shooting/Coin.h"
#include "shooting/Enemy_controller.h"
#include "shooting/GunPool.h"
#include "shooting/Hardals.h"
#include "shooting/Level_Manager.h"
#include "shooting/Player_controller.h"

namespace tf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What both fights share: targets that never run out, and the measured loop.
struct Targets {
    std::vector<Image*> bars;  // emptied before they fill: nobody dies
    std::vector<Coin*> crates; // put back when broken
    std::vector<GunPool*> rider_guns, vehicle_guns;
    std::size_t barrels = 0;

    void find(Engine& engine) {
        for (Enemy_controller* e : engine.find_all<Enemy_controller>()) bars.push_back(e->bar.get());
        for (Hardals* h : engine.find_all<Hardals>()) {
            bars.push_back(h->healthBar.get());
            ++barrels;
        }
        for (Player_controller* p : engine.find_all<Player_controller>()) bars.push_back(p->healthBar.get());
        std::erase(bars, nullptr);
        crates = engine.find_all<Coin>();
        const Player_controller* rider = engine.find_first<Player_controller>();
        for (GunPool* g : engine.find_all<GunPool>()) {
            bool ours = false;
            for (const SceneObject* o = &g->object(); o && rider; o = o->parent()) ours = ours || o == &rider->object();
            (ours ? rider_guns : vehicle_guns).push_back(g);
        }
    }
    void keep() {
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
};

void no_shells(Engine& engine) {
    for (GunPool* g : engine.find_all<GunPool>(true)) g->shell = nullptr;
}

// A gun's shot moves its `nextFire`: counted per gun, so the figures show that each gun of the
// fight fires through the measured frames, not only that shots were fired.
struct Shots {
    std::vector<GunPool*> guns;
    std::vector<float> last;
    std::vector<std::uint64_t> count;
    explicit Shots(std::vector<GunPool*> g) : guns(std::move(g)), last(guns.size()), count(guns.size()) {
        for (std::size_t i = 0; i < guns.size(); ++i) last[i] = guns[i]->nextFire;
    }
    void note() {
        for (std::size_t i = 0; i < guns.size(); ++i)
            if (guns[i]->nextFire != last[i]) {
                last[i] = guns[i]->nextFire;
                ++count[i];
            }
    }
    // The fewest shots per second of any one gun.
    double least(double seconds) const {
        std::uint64_t m = count.empty() ? 0 : count[0];
        for (std::uint64_t c : count) m = std::min(m, c);
        return static_cast<double>(m) / seconds;
    }
};

template <class Frame>
void measure(benchmark::State& state, Targets& targets, Frame frame) {
    std::uint64_t allocations = 0, copy_work = 0;
    Shots rider(targets.rider_guns), vehicles(targets.vehicle_guns);
    for (auto _ : state) {
        targets.keep();
        const HeapCount all = heap_count_this_thread();
        const HeapCount copies = heap_count_copy_work_this_thread();
        frame();
        const std::uint64_t shells = (heap_count_copy_work_this_thread() - copies).calls;
        copy_work += shells;
        allocations += (heap_count_this_thread() - all).calls - shells;
        rider.note();
        vehicles.note();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["shell_allocs_per_frame"] = static_cast<double>(copy_work) / frames;
    state.counters["barrels_and_crates"] = static_cast<double>(targets.barrels + targets.crates.size());
    state.counters["rider_guns"] = static_cast<double>(rider.guns.size());
    state.counters["vehicle_guns"] = static_cast<double>(vehicles.guns.size());
    state.counters["rider_gun_min_shots_s"] = rider.least(frames / 60.0);
    state.counters["vehicle_gun_min_shots_s"] = vehicles.least(frames / 60.0);
}

// The real level 0.
struct LevelFight {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "trailfire-bench-combat";
    std::unique_ptr<App> app;
    Targets targets;
    const SceneObject* fail = nullptr;
    const SceneObject* complete = nullptr;
    std::string error;

    Engine& engine() { return app->engine(); }

    explicit LevelFight(bool shells) {
        std::filesystem::remove_all(data);
        AppOptions o;
        o.headless = true;
        o.scene = "Gameplay";
        o.data_dir = data;
        log::set_echo_level(log::Level::warn);
        app = std::make_unique<App>(o);
        if (!app->start(&error)) return;
        app->prefs().set_int("level", 0);
        if (!engine().load_scene_now("Gameplay", &error)) return;
        if (!ride_started()) return;
        stage();
        targets.find(engine());
        if (!shells) no_shells(engine());
        fail = engine().find_object("Canvas/Fail");
        complete = engine().find_object("Canvas/Complete");
        for (int i = 0; i < 300; ++i) frame();  // 5 s: every pool cycling, shells at their steady count
        if (ended()) error = "the level ended while the fight was staged";
    }
    ~LevelFight() {
        if (app) app->shutdown();
        std::filesystem::remove_all(data);
    }
    // The opening flight and the start wait run as in play, until the vehicles are let go.
    bool ride_started() {
        const auto followers = engine().find_all<PathFollower>(true);
        for (int i = 0; i < 60 * 60; ++i) {
            app->frame();
            for (const PathFollower* f : followers)
                if (f->enabled() && f->object().get_component_in_children<Enemy_controller>(true)) return true;
        }
        error = "the vehicles of level 0 never started";
        return false;
    }
    float ground(PhysicsWorld& physics, glm::vec3 p) {
        const auto hit = physics.raycast(p + glm::vec3(0, 50, 0), {0, -1, 0}, 100.0f, 1u);
        return hit ? hit->point.y : p.y;
    }
    void stage() {
        Engine& e = engine();
        PhysicsWorld& physics = *e.system<PhysicsWorld>();
        Player_controller* controller = e.find_first<Player_controller>();
        if (!controller) {
            error = "no rider";
            return;
        }
        const Level_Manager* manager = e.find_first<Level_Manager>();  // only the played level's root is active
        if (!manager) {
            error = "no level is played";
            return;
        }
        const SceneObject& level = manager->object();
        SceneObject& rider = controller->object();
        const glm::vec3 at = rider.position();
        const glm::quat facing = rider.rotation();
        auto spot = [&](float x, float z) {
            glm::vec3 p = at + facing * glm::vec3(x, 0, z);
            p.y = ground(physics, p);
            return p;
        };
        physics.teleport(rider, spot(0, 0) + glm::vec3(0, 0.05f, 0), facing, true);

        // The vehicles stand (no path) facing the rider, inside its detector and it inside theirs.
        const glm::quat back = facing * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
        const float places[5][2] = {{-6, 22}, {-3, 26}, {0, 28}, {3, 26}, {6, 22}};
        int n = 0;
        for (Enemy_controller* enemy : level.get_components_in_children<Enemy_controller>(true)) {
            SceneObject* vehicle = enemy->object().parent();
            if (!vehicle || n == 5) continue;
            if (vehicle->parent()) vehicle->parent()->set_active(true);
            vehicle->set_active(true);
            if (auto* f = vehicle->get_component<PathFollower>()) f->set_enabled(false);
            enemy->set_enabled(true);
            physics.teleport(*vehicle, spot(places[n][0], places[n][1]), back, true);
            ++n;
        }
        if (n != 5) error = "level 0 has " + std::to_string(n) + " vehicles, not 5";

        // Ten barrels and ten crates: the level's own and copies of them (their wiring included).
        std::vector<SceneObject*> hurdles;
        const auto barrels = level.get_components_in_children<Hardals>(true);
        const auto crates = level.get_components_in_children<Coin>(true);
        if (barrels.empty() || crates.empty()) {
            error = "level 0 has no barrel or no crate";
            return;
        }
        auto ten = [&](const auto& own) {
            SceneObject& model = own[0]->object();
            for (std::size_t i = 0; i < 10; ++i)
                hurdles.push_back(i < own.size() ? &own[i]->object() : e.instantiate(model, model.parent()));
        };
        ten(barrels);
        ten(crates);
        for (std::size_t i = 0; i < hurdles.size(); ++i) {
            SceneObject* h = hurdles[i];
            if (h->parent()) h->parent()->set_active(true);
            h->set_active(true);
            const float x = -4.5f + 3.0f * static_cast<float>(i % 4);
            const float z = 6.0f + 3.0f * static_cast<float>(i / 4);
            physics.teleport(*h, spot(x, z), facing, true);
        }
    }
    bool ended() const { return (fail && fail->active_in_scene()) || (complete && complete->active_in_scene()); }
    void frame() {
        targets.keep();
        app->frame();
    }
};

void BM_CombatFrame(benchmark::State& state) {
    if (!heap_counting()) state.SkipWithError("built without the counting allocator");
    LevelFight fight(state.range(0) != 0);
    if (!fight.error.empty()) {
        state.SkipWithError(fight.error.c_str());
        return;
    }
    measure(state, fight.targets, [&] { fight.app->frame(); });
    if (fight.ended()) state.SkipWithError("the level ended during the measured frames");
}
BENCHMARK(BM_CombatFrame)->ArgName("shells")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The older hand-made fight.
struct FixtureFight {
    Engine engine{TRAILFIRE_TEST_FIXTURES "/combat"};
    std::unique_ptr<PreferenceStore> store = PreferenceStore::in_memory();
    Targets targets;

    explicit FixtureFight(bool shells) {
        set_current_engine(&engine);
        engine.prefs = store.get();
        engine.set_build({{"Fight", "scenes/fight.json"}});
        engine.load_scene_now("Fight");
        targets.find(engine);
        if (!shells) no_shells(engine);
        for (int i = 0; i < 300; ++i) {
            targets.keep();
            engine.run_frame(kFrame);
        }
    }
    ~FixtureFight() {
        engine.prefs = nullptr;
        set_current_engine(nullptr);
    }
};

void BM_CombatFrameFixture(benchmark::State& state) {
    if (!heap_counting()) state.SkipWithError("built without the counting allocator");
    FixtureFight fight(state.range(0) != 0);
    measure(state, fight.targets, [&] { fight.engine.run_frame(kFrame); });
}
BENCHMARK(BM_CombatFrameFixture)->ArgName("shells")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tf
