// Combat over the combat fixture scene: the car-destroyed event and its rules, the wreck's layers,
// the 20-hit enemies, 5-hit barrels and 1-hit crates with their one-frame pulses, and bullets
// whose flight follows the frame's game time.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include "platform/PreferenceStore.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/bike/RiderAnimation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "shooting/Bullet_Move.h"
#include "shooting/CBullet_Mover.h"
#include "shooting/CarRotate.h"
#include "shooting/Coin.h"
#include "shooting/Enemy_controller.h"
#include "shooting/Event_manager.h"
#include "shooting/Hardals.h"

namespace tf {
namespace {

// Counts the car-destroyed events it hears; can act on the event while it is being raised.
class KillCounter : public Component {
public:
    int kills = 0;
    KillCounter* subscribe_during_raise = nullptr;
    bool unsubscribe_self_during_raise = false;
    void Task() {
        ++kills;
        if (subscribe_during_raise) Event_manager::carDestroy.subscribe(*subscribe_during_raise, &KillCounter::Task);
        if (unsubscribe_self_during_raise) Event_manager::carDestroy.unsubscribe(*this, &KillCounter::Task);
    }
    void Other() { kills += 100; }
};

class CombatTest : public EngineFixture {
protected:
    CombatTest() : EngineFixture("combat") {}
    void SetUp() override {
        EngineFixture::SetUp();
        reset_statics();
        store = PreferenceStore::in_memory();
        engine.prefs = store.get();
    }
    void TearDown() override {
        engine.prefs = nullptr;
        reset_statics();
        EngineFixture::TearDown();
    }
    void load() {
        engine.set_build({{"Combat", "scenes/combat.json"}});
        ASSERT_TRUE(engine.load_scene_now("Combat"));
        engine.run_frame(1.0f / 60.0f);
    }
    KillCounter* counter(const char* name = "Counter") {
        return engine.create_object(name)->add_component<KillCounter>();
    }
    template <class T>
    T* on(const char* path) {
        SceneObject* o = engine.find_object(path);
        return o ? o->get_component<T>() : nullptr;
    }
    // A rider's bullet entering a target's volume, as the physics step reports it.
    template <class T>
    void hit(T* target, int times) {
        Collider* bullet = on<Collider>("PoolL/L0");
        for (int i = 0; i < times; ++i) target->on_trigger_enter(*bullet);
    }
    void frame() { engine.run_frame(1.0f / 60.0f); }

    std::unique_ptr<PreferenceStore> store;
};

TEST_F(CombatTest, EventCallsSubscribersInOrderAndUnsubscribeRemovesTheLastEqualOne) {
    auto& e = Event_manager::carDestroy;
    e.raise();  // no subscriber: nothing happens
    KillCounter* a = counter("A");
    KillCounter* b = counter("B");
    e.subscribe(*a, &KillCounter::Task);
    e.subscribe(*b, &KillCounter::Task);
    e.subscribe(*a, &KillCounter::Task);
    e.raise();
    EXPECT_EQ(a->kills, 2);
    EXPECT_EQ(b->kills, 1);
    e.unsubscribe(*a, &KillCounter::Task);
    e.unsubscribe(*b, &KillCounter::Other);  // another operation of the same object: not subscribed
    e.unsubscribe(*counter("C"), &KillCounter::Task);
    EXPECT_EQ(e.size(), 2u);
    e.raise();
    EXPECT_EQ(a->kills, 3);
    EXPECT_EQ(b->kills, 2);
    // A subscriber destroyed without unsubscribing is skipped, never called.
    engine.destroy(&b->object());
    frame();
    e.raise();
    EXPECT_EQ(a->kills, 4);
}

TEST_F(CombatTest, ChangesDuringARaiseCountFromTheNextRaise) {
    auto& e = Event_manager::carDestroy;
    KillCounter* a = counter("A");
    KillCounter* late = counter("Late");
    KillCounter* leaver = counter("Leaver");
    a->subscribe_during_raise = late;
    leaver->unsubscribe_self_during_raise = true;
    e.subscribe(*leaver, &KillCounter::Task);
    e.subscribe(*a, &KillCounter::Task);
    e.subscribe(*leaver, &KillCounter::Task);
    e.raise();
    EXPECT_EQ(a->kills, 1);
    EXPECT_EQ(late->kills, 0);
    EXPECT_EQ(leaver->kills, 2);  // both its subscriptions were in the list the raise began with
    a->subscribe_during_raise = nullptr;
    e.raise();
    EXPECT_EQ(late->kills, 1);
    EXPECT_EQ(leaver->kills, 2);
}

TEST_F(CombatTest, LayerIsSetOnTheObjectAndEveryDescendant) {
    SceneObject* root = engine.create_object("Root");
    SceneObject* child = engine.create_object("Child", root);
    SceneObject* leaf = engine.create_object("Leaf", child);
    SceneObject* other = engine.create_object("Other");
    Enemy_controller::SetLayerRecursively(child, 8);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(child->layer(), 8);
    EXPECT_EQ(leaf->layer(), 8);
    EXPECT_EQ(other->layer(), 0);
    Enemy_controller::SetLayerRecursively(nullptr, 8);  // nothing to do
}

TEST_F(CombatTest, TwentiethHitDestroysAnEnemyOnceAndRaisesTheEventOnce) {
    load();
    KillCounter* c = counter();
    Event_manager::carDestroy.subscribe(*c, &KillCounter::Task);
    auto* car = on<Enemy_controller>("Car/Body");
    hit(car, 19);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(car->check);
    EXPECT_EQ(c->kills, 0);
    hit(car, 1);
    frame();
    EXPECT_TRUE(car->check);
    EXPECT_EQ(c->kills, 1);
    hit(car, 5);  // hits on the wreck change nothing
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(c->kills, 1);
    EXPECT_FLOAT_EQ(car->bar->fill(), 1.0f);
}

TEST_F(CombatTest, HitsWhileSwitchedOffDestroyOnlyOnceSwitchedOnAndTwoKillsInAFrameRaiseTwo) {
    load();
    KillCounter* c = counter();
    Event_manager::carDestroy.subscribe(*c, &KillCounter::Task);
    auto* car = on<Enemy_controller>("Car/Body");
    auto* bike = on<Enemy_controller>("Moto/BikeEnemy");
    car->set_enabled(false);
    bike->set_enabled(false);
    hit(car, 20);
    hit(bike, 20);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FLOAT_EQ(car->bar->fill(), 1.0f);
    EXPECT_FALSE(car->check);
    EXPECT_EQ(c->kills, 0);
    car->set_enabled(true);
    bike->set_enabled(true);
    frame();  // first-frame calls of the switched-on controllers
    frame();
    EXPECT_TRUE(car->check && bike->check);
    EXPECT_EQ(c->kills, 2);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(c->kills, 2);
}

TEST_F(CombatTest, EnemyMotorbikeTurnsNoWheelsAndGoesLimp) {
    load();
    auto* bike = on<Enemy_controller>("Moto/BikeEnemy");
    auto* rider = on<RiderAnimation>("Moto/BikeEnemy/Rider");
    frame();
    EXPECT_FLOAT_EQ(rider->bikeController->speed, -80.0f);
    hit(bike, 20);
    frame();
    EXPECT_TRUE(rider->dead);
    EXPECT_FALSE(engine.find_object("Moto/BikeEnemy/WF")->active_self());
    EXPECT_FALSE(engine.find_object("Moto/BikeEnemy/WB")->active_self());
    EXPECT_EQ(bike->object().tag, "Untagged");
}

// In the air a held pitch button turns the bike about its own lateral axis and a rising bike is
// pulled down harder; on the ground, or falling, neither happens.
TEST_F(CombatTest, AirControlPitchesWhileAirborneAndPullsARisingBikeDown) {
    load();
    SceneObject* bike = engine.find_object("Rider");
    auto* air = bike->get_component<CarRotate>();
    auto* rb = bike->get_component<RigidBody>();
    air->speed = 60000.0f;
    struct After {
        float vy, pitch;
    };
    // A frame without the control takes up what the last run left; then two frames: the first
    // finds the bike where it was put, the second's step feels the push.
    auto run = [&](bool on, float rot, glm::vec3 at, float vy) {
        air->set_enabled(false);
        frame();
        bike->set_position(at);
        bike->set_rotation(glm::quat(1, 0, 0, 0));
        rb->set_velocity({0, vy, 0});
        rb->set_angular_velocity({0, 0, 0});
        air->set_enabled(on);
        air->Rotate(rot);
        frame();
        frame();
        return After{rb->velocity().y, glm::dot(rb->angular_velocity(), bike->right())};
    };
    const glm::vec3 high{0, 30, 0}, ground{0, 0, 0};
    After free_rise = run(false, 0, high, 5), pulled = run(true, 0, high, 5);
    EXPECT_NEAR(free_rise.vy - pulled.vy, 0.75f, 0.1f);  // 900000 N x 1/60 s for one 0.01 s step on 200 kg
    After free_fall = run(false, 0, high, -5), falling = run(true, 0, high, -5);
    EXPECT_NEAR(free_fall.vy, falling.vy, 1e-3f);
    After level = run(true, 0, high, -5), pitched = run(true, 1, high, -5);
    EXPECT_GT(pitched.pitch - level.pitch, 0.02f);
    After rest = run(true, 0, ground, 0), pressed = run(true, 1, ground, 0);
    EXPECT_NEAR(pressed.pitch, rest.pitch, 1e-3f);
}

// A reader that looks every frame sees each destruction pulse exactly once, and hits after the
// destruction give no second pulse.
TEST_F(CombatTest, BarrelBreaksAtTheFifthHitAndCrateAtTheFirstWithOnePulseEach) {
    load();
    auto* barrel = on<Hardals>("Barrel");
    auto* crate = on<Coin>("Crate");
    int barrel_pulses = 0, crate_pulses = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            barrel_pulses += barrel->isDestroyed;
            crate_pulses += crate->isDestroyed;
        }
    };
    hit(barrel, 4);
    frames(5);
    EXPECT_FALSE(barrel->check);
    EXPECT_TRUE(engine.find_object("Barrel/Boom")->active_self());  // every hit shows it
    hit(barrel, 1);
    hit(crate, 1);
    frames(1);
    EXPECT_TRUE(barrel->check && crate->check);
    EXPECT_EQ(barrel->object().tag, "Untagged");
    EXPECT_EQ(crate->object().tag, "Untagged");
    hit(barrel, 3);
    hit(crate, 3);
    frames(30);
    EXPECT_EQ(barrel_pulses, 1);
    EXPECT_EQ(crate_pulses, 1);
    frames(40);  // the barrel is gone after 1 s, the crate after 3 s
    EXPECT_FALSE(barrel->object().active_self());
    EXPECT_TRUE(crate->object().active_self());
    frames(120);
    EXPECT_FALSE(crate->object().active_self());
}

// At any frame rate a bullet covers its speed × 60 a second; paused, it stays.
TEST_F(CombatTest, BulletFlightFollowsGameTimeNotFrames) {
    load();
    SceneObject* b = engine.find_object("PoolL/L0");
    auto* free_bullet = engine.create_object("Free")->add_component<CBullet_Mover>();
    free_bullet->speed = 2;
    b->set_active(true);
    frame();
    const glm::vec3 start = b->position(), free_start = free_bullet->object().position();
    for (int i = 0; i < 60; ++i) engine.run_frame(1.0f / 120.0f);
    EXPECT_NEAR(glm::distance(b->position(), start), 30.0f, 0.01f);
    EXPECT_NEAR(glm::distance(free_bullet->object().position(), free_start), 60.0f, 0.01f);
    engine.time.set_time_scale(0.0f);
    const glm::vec3 held = b->position();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(b->position(), held);
    engine.time.set_time_scale(1.0f);
}

// The free bullet is gone 1 s of game time after its first frame, also after a long freeze.
TEST_F(CombatTest, FreeBulletLivesOneSecondOfGameTime) {
    load();
    Ref<CBullet_Mover> free_bullet = engine.create_object("Free")->add_component<CBullet_Mover>();
    frame();  // its first frame
    for (int i = 0; i < 30; ++i) frame();
    engine.time.set_time_scale(0.0f);
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_TRUE(free_bullet);
    engine.time.set_time_scale(1.0f);
    for (int i = 0; i < 28; ++i) frame();
    EXPECT_TRUE(free_bullet);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(free_bullet);
}

}  // namespace
}  // namespace tf
