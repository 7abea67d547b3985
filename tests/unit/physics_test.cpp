// Physics world: trigger and contact calls, ray casts, layers, fast triggers, shapes, sync rules.
#include <algorithm>
#include <array>
#include <memory>
#include <cstdint>
#include <cstring>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/looks/ContactShadow.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/physics/ConvexColliders.h"
#include "platform/physics/HeightFieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace tf {
namespace {

class PhysicsTest : public EngineFixture {
protected:
    PhysicsTest() : EngineFixture("physics") {}

    // A 20 x 20 m terrain at x 100 to 120 with a bump rising to 4 m at its middle (110, 10).
    SceneObject* bump_terrain() {
        SceneObject* terrain = engine.create_object("Terrain");
        terrain->set_position({100, 0, 0});
        auto* hf = terrain->add_component<HeightFieldCollider>();
        hf->columns = 3;
        hf->rows = 3;
        hf->cellSize = {10, 10};
        hf->heights = {0, 0, 0, 0, 4, 0, 0, 0, 0};
        hf->refresh();
        return terrain;
    }
    // One frame of exactly one fixed step.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.run_frame(0.01f);
    }
    SceneObject* box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        SceneObject* o = engine.create_object(name);
        o->set_position(pos);
        auto* c = o->add_component<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    SceneObject* ground() { return box("Ground", {0, -0.5f, 0}, {400, 1, 400}); }
};

TEST_F(PhysicsTest, TriggerEnterStayLeaveReachBothSidesInOrder) {
    SceneObject* wall = box("Wall", {0, 0, 0}, {1, 4, 4});
    auto* wall_probe = wall->add_component<PhysicsProbe>();
    SceneObject* mover = engine.create_object("Mover");
    mover->set_position({-3, 0, 0});
    auto* sphere = mover->add_component<SphereCollider>();
    sphere->radius = 0.25f;
    sphere->isTrigger = true;
    auto* mover_probe = mover->add_component<PhysicsProbe>();
    mover_probe->set_enabled(false);  // disabled components still hear about triggers

    // 0.1 a step from x = -3 to x = 3: overlapping while |x| < 0.75 (15 steps either side of 0).
    int overlapping_steps = 0;
    for (int i = 0; i < 60; ++i) {
        mover->translate({0.1f, 0, 0}, true);
        if (std::abs(mover->position().x) < 0.75f - 1e-3f) ++overlapping_steps;
        steps(1);
    }
    for (PhysicsProbe* p : {wall_probe, mover_probe}) {
        EXPECT_EQ(p->enters, 1);
        EXPECT_EQ(p->leaves, 1);
        EXPECT_EQ(p->stays, overlapping_steps);
    }
    EXPECT_EQ(wall_probe->journal, "enter:Mover leave:Mover");
    EXPECT_EQ(mover_probe->journal, "enter:Wall leave:Wall");
}

// A trigger under a body is a sensor of its own: the body's object does not hear it.
TEST_F(PhysicsTest, ChildTriggersReportToTheirOwnObjectAndSolidsWithoutBodyStaySilent) {
    ground();
    SceneObject* bike = engine.create_object("Bike");
    bike->set_position({0, 3, 0});
    auto* rb = bike->add_component<RigidBody>();
    rb->isKinematic = true;
    auto* holder_probe = bike->add_component<PhysicsProbe>();
    SceneObject* sensor = engine.create_object("Sensor", bike);
    sensor->local_position = {0, 0, 2};
    auto* s = sensor->add_component<BoxCollider>();
    s->isTrigger = true;
    auto* sensor_probe = sensor->add_component<PhysicsProbe>();
    SceneObject* target = box("Target", {0, 3, 2.2f}, {1, 1, 1});
    auto* target_probe = target->add_component<PhysicsProbe>();
    // Two static solids touching each other report nothing.
    SceneObject* rock = box("Rock", {0, 0.4f, 0}, {1, 1, 1});
    auto* rock_probe = rock->add_component<PhysicsProbe>();
    steps(3);
    EXPECT_EQ(sensor_probe->journal, "enter:Target");
    EXPECT_EQ(holder_probe->journal, "");
    EXPECT_EQ(target_probe->journal, "enter:Sensor");
    EXPECT_EQ(rock_probe->journal, "");
    EXPECT_EQ(sensor_probe->stays, 3);
}

TEST_F(PhysicsTest, SwitchingEitherSideOffSendsOneLeaveAndStopsTheCalls) {
    enum class Off { disable_trigger, deactivate_trigger, destroy_trigger, disable_target, deactivate_target };
    for (Off how : {Off::disable_trigger, Off::deactivate_trigger, Off::destroy_trigger, Off::disable_target,
                    Off::deactivate_target}) {
        SceneObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        Ref<PhysicsProbe> zone_probe = zone->add_component<PhysicsProbe>();
        SceneObject* target = box("Target", {0.5f, 0, 0}, {1, 1, 1});
        auto* target_probe = target->add_component<PhysicsProbe>();
        steps(2);
        ASSERT_EQ(zone_probe->enters, 1);
        int stays = target_probe->stays;
        switch (how) {
            case Off::disable_trigger: zone->get_component<BoxCollider>()->set_enabled(false); break;
            case Off::deactivate_trigger: zone->set_active(false); break;
            case Off::destroy_trigger: engine.destroy(zone); break;
            case Off::disable_target: target->get_component<BoxCollider>()->set_enabled(false); break;
            case Off::deactivate_target: target->set_active(false); break;
        }
        steps(3);
        const int label = static_cast<int>(how);
        // The side still active hears the leave; an inactive object hears nothing.
        bool zone_alive = how != Off::deactivate_trigger && how != Off::destroy_trigger;
        bool target_alive = how != Off::deactivate_target;
        EXPECT_EQ(target_probe->leaves, target_alive ? 1 : 0) << label;
        if (zone_probe) {
            EXPECT_EQ(zone_probe->leaves, zone_alive ? 1 : 0) << label;
        }
        // A destruction takes effect at the end of the frame: one more step sees the zone.
        EXPECT_EQ(target_probe->stays, stays + (how == Off::destroy_trigger ? 1 : 0)) << label;
        EXPECT_EQ(target_probe->enters, 1) << label;
        if (how != Off::destroy_trigger) engine.destroy(zone);
        engine.destroy(target);
        steps(1);
        EXPECT_EQ(engine.system<PhysicsWorld>()->tracked_pairs(), 0u) << label;
    }
}

// Pairs of two still colliders are not tested again each step: what they reported holds until
// either side moves, whichever one it is and whatever it rests on. Over the terrain the move keeps
// the two boxes overlapping, so only the shapes' own test can see the zone leave.
TEST_F(PhysicsTest, TriggerOnStillGroundReportsUntilEitherSideMoves) {
    for (bool terrain : {true, false})
        for (bool move_ground : {false, true}) {
            const std::string label = std::string(terrain ? "terrain" : "slab") + (move_ground ? ", ground moves" : ", zone moves");
            SceneObject* ground = nullptr;
            if (terrain) {
                ground = engine.create_object("Terrain");
                auto* hf = ground->add_component<HeightFieldCollider>();
                hf->columns = 3;
                hf->rows = 3;
                hf->cellSize = {10, 10};
                hf->heights = {0, 0, 0, 0, 4, 0, 0, 0, 0};  // a bump rising to 4 at (10, 10)
                hf->refresh();
            } else {
                ground = box("Slab", {10, 3.5f, 10}, {20, 1, 20});  // its top at 4
            }
            // A finish zone sunk into the ground.
            SceneObject* zone = box("Zone", {10, 4.5f, 10}, {4, 2, 4}, true);
            auto* probe = zone->add_component<PhysicsProbe>();
            const glm::vec3 away = terrain ? glm::vec3(8, 0, 8) : glm::vec3(0, 5, 0);
            SceneObject* mover = move_ground ? ground : zone;
            const glm::vec3 there = move_ground ? -away : away;
            steps(10);
            EXPECT_EQ(probe->journal, std::string("enter:") + ground->name) << label;
            EXPECT_EQ(probe->stays, 10) << label;
            mover->translate(there, true);
            steps(1);
            EXPECT_EQ(probe->leaves, 1) << label;
            steps(5);
            mover->translate(-there, true);
            steps(3);
            EXPECT_EQ(probe->enters, 2) << label;
            EXPECT_EQ(probe->stays, 13) << label;
            engine.destroy(zone);
            engine.destroy(ground);
            steps(1);
        }
}

// A volume moving over terrain enters and leaves at the step its surface meets the ground.
TEST_F(PhysicsTest, MovingTriggerMeetsTerrainAtTheRightStep) {
    SceneObject* terrain = engine.create_object("Terrain");
    auto* hf = terrain->add_component<HeightFieldCollider>();
    hf->columns = 3;
    hf->rows = 3;
    hf->cellSize = {10, 10};
    hf->heights = {0, 0, 0, 0, 4, 0, 0, 0, 0};  // a bump rising to 4 in the middle
    hf->refresh();
    struct Case {
        const char* shape;
        float reach;  // how far below its centre the volume reaches
    };
    for (Case c : {Case{"sphere", 0.5f}, Case{"box", 0.5f}, Case{"capsule", 1.0f}}) {
        SceneObject* v = engine.create_object("Volume");
        if (std::string(c.shape) == "sphere") {
            auto* s = v->add_component<SphereCollider>();
            s->radius = 0.5f;
            s->isTrigger = true;
        } else if (std::string(c.shape) == "box") {
            auto* b = v->add_component<BoxCollider>();
            b->size = {1, 1, 1};
            b->isTrigger = true;
        } else {
            auto* k = v->add_component<CapsuleCollider>();
            k->radius = 0.5f;
            k->height = 2.0f;
            k->isTrigger = true;
        }
        auto* probe = v->add_component<PhysicsProbe>();
        // Down onto the flat corner, 0.1 a step from 2.03 to 0.03, then along to above the bump.
        int first_in = -1;
        for (int i = 0; i <= 20; ++i) {
            v->set_position({2, 2.03f - 0.1f * static_cast<float>(i), 2});
            steps(1);
            if (first_in < 0 && probe->enters > 0) first_in = i;
        }
        // In once the bottom is below the ground: 2.03 - 0.1 i < reach.
        EXPECT_EQ(first_in, static_cast<int>(std::ceil((2.03f - c.reach) / 0.1f))) << c.shape;
        v->set_position({2, 5.0f + c.reach - 0.03f, 2});  // high over the flat part
        steps(1);
        EXPECT_EQ(probe->leaves, 1) << c.shape;
        v->set_position({10, 4.0f + c.reach - 0.03f, 10});  // just into the bump's top
        steps(1);
        EXPECT_EQ(probe->enters, 2) << c.shape;
        engine.destroy(v);
        steps(1);
    }
}

// Switched off, a collider is out of every pair, ray and sweep; switched on somewhere else it is
// there at once, with nothing on the way entered, and destroyed while off it leaves no trace.
TEST_F(PhysicsTest, ColliderSwitchedOffAndOnAgain) {
    SceneObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zone_probe = zone->add_component<PhysicsProbe>();
    SceneObject* wall = box("Wall", {10, 0, 0}, {0.2f, 4, 4});
    auto* wall_probe = wall->add_component<PhysicsProbe>();
    SceneObject* bullet = engine.create_object("Bullet");
    auto* s = bullet->add_component<SphereCollider>();
    s->radius = 0.1f;
    s->isTrigger = true;
    steps(1);
    EXPECT_EQ(zone_probe->journal, "enter:Bullet");
    s->set_enabled(false);
    EXPECT_EQ(zone_probe->journal, "enter:Bullet leave:Bullet");
    steps(2);
    RayOptions triggers;
    triggers.hit_triggers = true;
    triggers.ignore = zone;
    auto hit = physics().raycast({0, 5, 0}, {0, -1, 0}, kUnlimited, kDefaultRayLayers, triggers);
    EXPECT_FALSE(hit) << "a switched-off collider is hit by a ray";
    bullet->set_position({20, 0, 0});
    s->set_enabled(true);
    steps(2);
    EXPECT_EQ(wall_probe->journal, "");
    bullet->set_position({0, 0, 0.5f});
    steps(1);
    EXPECT_EQ(zone_probe->journal, "enter:Bullet leave:Bullet enter:Bullet");
    // Off, on another layer, on again: the new layer holds (9 and 10 pass through each other here).
    physics().set_layers_collide(9, 10, false);
    s->set_enabled(false);
    bullet->set_layer(9);
    zone->set_layer(10);
    s->set_enabled(true);
    steps(2);
    EXPECT_EQ(zone_probe->enters, 2);
    EXPECT_EQ(zone_probe->leaves, 2);
    s->set_enabled(false);
    engine.destroy(bullet);
    steps(1);
    EXPECT_EQ(physics().collider_count(), 2u);
    EXPECT_EQ(physics().tracked_pairs(), 0u);
}

TEST_F(PhysicsTest, FastSmallTriggerPassingThroughAThinTargetEntersIt) {
    SceneObject* plate = box("Plate", {0, 0, 10}, {2, 2, 0.1f});
    auto* plate_probe = plate->add_component<PhysicsProbe>();
    SceneObject* bullet = engine.create_object("Bullet");
    auto* s = bullet->add_component<SphereCollider>();
    s->radius = 0.05f;
    s->isTrigger = true;
    auto* bullet_probe = bullet->add_component<PhysicsProbe>();
    steps(1);
    // 3 units a frame, a frame at a time, as a bullet moved by its own code: never inside the plate.
    for (int i = 0; i < 8; ++i) {
        bullet->translate({0, 0, 3}, true);
        ASSERT_GT(std::abs(bullet->position().z - 10.0f), 0.5f);
        engine.run_frame(1.0f / 60.0f);
    }
    EXPECT_EQ(plate_probe->journal, "enter:Bullet leave:Bullet");
    EXPECT_EQ(bullet_probe->enters, 1);
}

// A volume carried along by code a little each step (a detector riding ahead of a bike) meets each
// still target at the step their boxes first overlap and leaves it at the step they part, either
// way along the line, though its broadphase leaf is grown ahead of it.
TEST_F(PhysicsTest, CarriedTriggerMeetsStillTargetsAtTheRightSteps) {
    for (float way : {1.0f, -1.0f}) {
        std::vector<SceneObject*> targets;
        std::vector<PhysicsProbe*> probes;
        for (float x : {5.0f, 10.0f}) {
            targets.push_back(box("Target", {way * x, 0, 0}, {0.5f, 0.5f, 0.5f}));
            probes.push_back(targets.back()->add_component<PhysicsProbe>());
        }
        SceneObject* volume = box("Volume", {way * 0.15f, 0, 0}, {1, 1, 1}, true);
        steps(1);
        // 0.3 a step: the boxes overlap while the centres are within 0.75, so the volume at
        // 0.15 + 0.3 i enters the target at 5 at i = 14 (4.35) and leaves it at i = 19 (5.85).
        std::vector<int> entered(2, -1), left(2, -1);
        for (int i = 1; i <= 40; ++i) {
            volume->set_position({way * (0.15f + 0.3f * static_cast<float>(i)), 0, 0});
            steps(1);
            for (std::size_t t = 0; t < 2; ++t) {
                if (entered[t] < 0 && probes[t]->enters > 0) entered[t] = i;
                if (left[t] < 0 && probes[t]->leaves > 0) left[t] = i;
            }
        }
        EXPECT_EQ(entered, (std::vector<int>{14, 31})) << "way " << way;
        EXPECT_EQ(left, (std::vector<int>{19, 36})) << "way " << way;
        for (PhysicsProbe* p : probes) EXPECT_EQ(p->enters, 1) << "way " << way;
        engine.destroy(volume);
        for (SceneObject* t : targets) engine.destroy(t);
        steps(1);
    }
}

// The same over a moved terrain: a bullet whose path cuts through the top of a bump enters the
// ground though it stands clear of it at both ends of the step; one passing just above does not.
TEST_F(PhysicsTest, FastTriggerCrossingTheTopOfABumpEntersTheGround) {
    SceneObject* terrain = bump_terrain();  // rising to 4 at (110, 10), 0.4 a metre
    auto* ground_probe = terrain->add_component<PhysicsProbe>();
    struct Case {
        float height;
        int enters;
    };
    for (Case c : {Case{3.9f, 1}, Case{4.3f, 0}}) {
        SceneObject* bullet = engine.create_object("Bullet");
        auto* s = bullet->add_component<SphereCollider>();
        s->radius = 0.15f;
        s->isTrigger = true;
        bullet->set_position({101, c.height, 10});
        steps(1);
        // 2 m a step, so it stands at x = 109 and 111 (clear of the slopes) but never at the top.
        for (int i = 0; i < 7; ++i) {
            bullet->translate({2, 0, 0}, true);
            steps(1);
        }
        EXPECT_EQ(ground_probe->enters, c.enters) << "at height " << c.height;
        engine.destroy(bullet);
        steps(1);
        ground_probe->enters = 0;
    }
}

// A respawn puts the bike somewhere else without sweeping its sensor through what lies between,
// and can stop it; a plain move by code is swept as before.
TEST_F(PhysicsTest, TeleportMovesWithoutASweepAndCanStopTheBodies) {
    physics().set_gravity({0, 0, 0});
    SceneObject* gate = box("Gate", {0, 0, 10}, {4, 4, 0.1f}, true);
    auto* gate_probe = gate->add_component<PhysicsProbe>();
    SceneObject* bike = engine.create_object("Bike");
    bike->add_component<BoxCollider>();
    auto* rb = bike->add_component<RigidBody>();
    SceneObject* sensor = engine.create_object("Sensor", bike);
    auto* s = sensor->add_component<SphereCollider>();
    s->radius = 0.1f;
    s->isTrigger = true;
    rb->set_velocity({0, 0, 1});
    steps(1);
    physics().teleport(*bike, {0, 0, 20}, glm::quat(1, 0, 0, 0), true);
    steps(2);
    EXPECT_EQ(gate_probe->journal, "");
    EXPECT_NEAR(bike->position().z, 20.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-5f);
    bike->set_position({0, 0, 0});
    steps(2);
    EXPECT_EQ(gate_probe->journal, "enter:Sensor leave:Sensor");
}

TEST_F(PhysicsTest, ContactShadowLiesOnTheGroundAndFadesWithHeight) {
    // A bike over a slope: its shadow must lie on the ground under it (not at its wheels), turned
    // with the slope, fading and spreading as it rises, and gone with no ground in reach.
    SceneObject* slope = box("Slope", {0, -0.5f, 0}, {400, 1, 400});
    slope->set_euler_angles({-10.0f, 0.0f, 0.0f});  // rising along +Z
    SceneObject* bike = engine.create_object("Bike");
    bike->add_component<BoxCollider>()->size = {0.4f, 1.0f, 1.6f};  // its own body is no ground
    SceneObject* patch = engine.create_object("Shadow", bike);
    auto* r = patch->add_component<MeshRenderer>();
    r->mesh = Mesh::shadow({1.0f, 2.0f});
    r->material = std::make_shared<Material>();
    r->material->colour = {0, 0, 0, 0.5f};
    const std::shared_ptr<Material> base = r->material;
    auto* shadow = patch->add_component<ContactShadow>();  // fades out at 6 m, 1.8 times as wide there
    const float ground_at_z2 = std::tan(glm::radians(10.0f)) * 2.0f;
    struct Case {
        const char* what;
        float above;  // the bike above the ground
        bool shown;
        float alpha, width;
    };
    const Case cases[] = {
        {"on the ground", 0.0f, true, 0.5f, 1.0f},
        {"half way up", 3.0f, true, 0.5f * 4 / 7, 1.4f},
        {"nearly out", 5.9f, false, 0.0f, 0.0f},
        {"no ground in reach", 20.0f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bike->set_position({0, ground_at_z2 + c.above, 2});
        steps(1);
        EXPECT_EQ(r->visible, c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(shadow->height(), c.above, 0.05f);
        EXPECT_NEAR(patch->position().y, ground_at_z2 + shadow->lift, 0.05f);
        EXPECT_NEAR(glm::dot(patch->up(), slope->up()), 1.0f, 1e-3f);
        EXPECT_NEAR(r->material->colour.a, c.alpha, 1e-4f);
        EXPECT_NEAR(patch->lossy_scale().x, c.width, 0.02f);
    }
    bike->set_position({0, ground_at_z2, 2});
    steps(1);
    EXPECT_EQ(r->material, base);  // back on the ground: the shadow's own material again
    // The bike stands; the ground under it sinks: the shadow goes down with it, and hides once
    // the ground is out of reach.
    slope->translate({0, -2, 0}, true);
    steps(1);
    EXPECT_NEAR(shadow->height(), 2.0f, 0.05f);
    EXPECT_NEAR(patch->position().y, ground_at_z2 - 2.0f + shadow->lift, 0.05f);
    slope->translate({0, -20, 0}, true);
    steps(1);
    EXPECT_FALSE(r->visible);
}

TEST_F(PhysicsTest, RayCastDistancesLayersAndFilters) {
    ground();
    SceneObject* ghost = box("Ghost", {0, 3, 0}, {1, 1, 1}, true);
    SceneObject* high = box("High", {5, 2, 0}, {1, 1, 1});
    high->set_layer(9);
    PhysicsWorld& w = physics();
    struct Case {
        glm::vec3 origin;
        std::uint32_t mask;
        float max;
        std::optional<float> distance;
        const char* object;
    };
    const Case cases[] = {
        {{0, 7, 0}, kDefaultRayLayers, kUnlimited, 7.0f, "Ground"},       // the trigger is passed through
        {{0, 7.5f, 0}, kDefaultRayLayers, kUnlimited, 7.5f, "Ground"},
        {{0, 7, 0}, kDefaultRayLayers, 6.9f, std::nullopt, nullptr},       // out of reach
        {{5, 7, 0}, kDefaultRayLayers, kUnlimited, 4.5f, "High"},
        {{5, 7, 0}, ~(1u << 9), kUnlimited, 7.0f, "Ground"},              // layer masked out
        {{0, -2, 0}, kDefaultRayLayers, kUnlimited, std::nullopt, nullptr},  // below everything
    };
    for (const Case& c : cases) {
        auto hit = w.raycast(c.origin, {0, -1, 0}, c.max, c.mask);
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.origin.x << "," << c.origin.y;
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-3f);
        EXPECT_EQ(hit->object->name, c.object);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(hit->point.y, c.origin.y - *c.distance, 1e-3f);
    }
    RayOptions with_triggers;
    with_triggers.hit_triggers = true;
    EXPECT_EQ(w.raycast({0, 7, 0}, {0, -1, 0}, kUnlimited, kDefaultRayLayers, with_triggers)->object, ghost);
    RayOptions ignoring;
    ignoring.ignore = high;
    EXPECT_EQ(w.raycast({5, 7, 0}, {0, -1, 0}, kUnlimited, kDefaultRayLayers, ignoring)->object->name, "Ground");
    // Any direction; moved objects are seen at their new place without waiting for a step.
    high->set_position({5, 2, 20});
    auto side = w.raycast({5, 2, 0}, {0, 0, 1});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 19.5f, 1e-3f);
    EXPECT_FALSE(w.raycast({0, 7, 0}, {0, 0, 0}));  // no direction: no hit, no fault
}

TEST_F(PhysicsTest, LayerMatrixFromConfigurationAndItsFaults) {
    PhysicsWorld& w = physics();
    std::string error;
    ASSERT_TRUE(w.configure(nlohmann::json::parse(R"({"gravity":[0,-20,0],"layers":{"8":[0,8]},"ignore":[[3,4]]})"),
                            &error))
        << error;
    EXPECT_TRUE(w.layers_collide(8, 0));
    EXPECT_TRUE(w.layers_collide(8, 8));
    EXPECT_FALSE(w.layers_collide(8, 9));
    EXPECT_FALSE(w.layers_collide(9, 8));  // symmetric
    EXPECT_FALSE(w.layers_collide(3, 4));
    EXPECT_TRUE(w.layers_collide(3, 5));
    EXPECT_EQ(w.gravity().y, -20.0f);

    const std::pair<const char*, const char*> bad[] = {
        {R"({"gravity":[0,1]})", "physics.gravity"},
        {R"({"layers":{"eight":[0]}})", "physics.layers.eight"},
        {R"({"layers":{"8":[0,40]}})", "physics.layers.8[1]"},
        {R"({"ignore":[[1]]})", "physics.ignore[0]"},
        {R"({"gravty":[0,0,0]})", "gravty"},
        {R"([1,2])", "expected an object"},
    };
    for (auto [text, where] : bad) {
        error.clear();
        EXPECT_FALSE(w.configure(nlohmann::json::parse(text), &error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << " -> " << error;
    }
}

TEST_F(PhysicsTest, LayersThatDoNotCollideLetBodiesFallThroughAndChangesApplyAtOnce) {
    physics().set_layers_collide(8, 0, false);
    ground();
    SceneObject* wreck = engine.create_object("Wreck");
    wreck->set_position({0, 1, 0});
    wreck->add_component<BoxCollider>();
    wreck->add_component<RigidBody>()->mass = 100;
    steps(100);
    EXPECT_NEAR(wreck->position().y, 0.5f, 0.05f);  // resting on the ground
    wreck->set_layer(8);                             // as a destroyed vehicle is moved to layer 8
    steps(100);
    EXPECT_LT(wreck->position().y, -1.0f);
    // A volume resting in the ground for many steps, moved to a layer that passes through it.
    SceneObject* zone = box("Zone", {5, 0, 5}, {2, 2, 2}, true);
    auto* probe = zone->add_component<PhysicsProbe>();
    steps(20);
    EXPECT_EQ(probe->enters, 1);
    zone->set_layer(8);
    steps(1);
    EXPECT_EQ(probe->leaves, 1);
}

TEST_F(PhysicsTest, DynamicBodiesMoveTheirObjectsAndForcesFollowTheirModes) {
    physics().set_gravity({0, 0, 0});
    SceneObject* o = engine.create_object("Block");
    o->add_component<BoxCollider>();
    auto* rb = o->add_component<RigidBody>();
    rb->mass = 2;
    steps(1);
    rb->add_force({0, 0, 200}, ForceMode::force);  // one step of 0.01 s: 1 m/s on 2 kg
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
    steps(1);  // a plain force lasts one step only
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
    // A force added in the frame the body changes layer (and is rebuilt) still acts.
    rb->add_force({0, 0, 200}, ForceMode::force);
    o->set_layer(8);
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-3f);
    o->set_layer(0);
    rb->set_velocity({0, 0, 1});
    rb->add_force({4, 0, 0}, ForceMode::impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
    o->set_euler_angles({0, 90, 0});
    rb->add_relative_force({0, 0, 2}, ForceMode::velocity_change);  // own +Z is world +X now
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-3f);
    glm::vec3 before = o->position();
    steps(10);
    EXPECT_NEAR(o->position().x - before.x, 0.4f, 1e-2f);
    // A teleport by code is taken over; the velocity stays.
    o->set_position({100, 0, 0});
    steps(1);
    EXPECT_NEAR(o->position().x, 100.04f, 1e-2f);
    // Kinematic: the object leads, forces are ignored.
    rb->set_kinematic(true);
    rb->add_force({1000, 0, 0}, ForceMode::impulse);
    o->set_position({0, 5, 0});
    steps(5);
    EXPECT_NEAR(o->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(o->position().y, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForcesOnABodyNotYetInTheWorldActInItsFirstStep) {
    physics().set_gravity({0, 0, 0});
    SceneObject* o = engine.create_object("Shell");
    o->add_component<BoxCollider>();
    auto* rb = o->add_component<RigidBody>();
    rb->mass = 2;
    // Pushed in the frame it was made, before any step has built its body.
    rb->add_force({0, 0, 200}, ForceMode::force);
    rb->add_force({0, 4, 0}, ForceMode::impulse);
    steps(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-3f);
    steps(1);  // and then, as any plain force, no more
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
}

// A copy (a spent shell) is built by the call that makes it, yet the next step takes it from where
// it is then: moved on by code in the same frame, it is not swept through what lies between.
TEST_F(PhysicsTest, CopiesAreBuiltAsTheyAreMadeAndNotSweptFromThere) {
    physics().set_gravity({0, 0, 0});
    SceneObject* gate = box("Gate", {0, 0, 10}, {4, 4, 0.1f}, true);
    auto* gate_probe = gate->add_component<PhysicsProbe>();
    SceneObject* shell = box("Shell", {30, 0, 0}, {0.1f, 0.1f, 0.2f});
    shell->add_component<RigidBody>();
    SceneObject* sensor = engine.create_object("Sensor", shell);
    auto* s = sensor->add_component<SphereCollider>();
    s->radius = 0.1f;
    s->isTrigger = true;
    steps(1);
    const int before = physics().bt_world().getNumCollisionObjects();
    SceneObject* copy = engine.instantiate(*shell, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(physics().bt_world().getNumCollisionObjects(), before + 2);  // its body and its sensor
    copy->set_position({0, 0, 20});
    steps(2);
    EXPECT_EQ(gate_probe->journal, "");
    copy->set_position({0, 0, 0});
    steps(2);
    EXPECT_EQ(gate_probe->journal, "enter:Sensor leave:Sensor");
}

TEST_F(PhysicsTest, NoStepsAtTimeScaleZero) {
    SceneObject* o = engine.create_object("Falling");
    o->set_position({0, 10, 0});
    o->add_component<SphereCollider>();
    o->add_component<RigidBody>();
    engine.time.set_time_scale(0.0f);
    std::uint64_t before = physics().steps();
    for (int i = 0; i < 30; ++i) engine.run_frame(1.0f / 60.0f);
    EXPECT_EQ(physics().steps(), before);
    EXPECT_EQ(o->position().y, 10.0f);
    engine.time.set_time_scale(1.0f);
    for (int i = 0; i < 60; ++i) engine.run_frame(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(physics().steps() - before), 100.0, 1.0);
    EXPECT_LT(o->position().y, 6.0f);
}

TEST_F(PhysicsTest, SolidContactReachesBothSidesOnce) {
    ground()->add_component<PhysicsProbe>();
    SceneObject* ball = engine.create_object("Ball");
    ball->set_position({0, 2, 0});
    ball->add_component<SphereCollider>();
    ball->add_component<RigidBody>();
    auto* probe = ball->add_component<PhysicsProbe>();
    steps(200);
    EXPECT_EQ(probe->journal, "contact:Ground");
    EXPECT_EQ(engine.find_object("Ground")->get_component<PhysicsProbe>()->journal, "contact:Ball");
}

TEST_F(PhysicsTest, MeshAndHeightFieldShapesAndTheirBadData) {
    SceneObject* ramp = engine.create_object("Ramp");
    auto* mesh = ramp->add_component<MeshCollider>();
    // A ramp rising from y = 0 at z = 0 to y = 5 at z = 10.
    mesh->vertices = {{-5, 0, 0}, {5, 0, 0}, {5, 5, 10}, {-5, 5, 10}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->refresh();
    auto hit = physics().raycast({0, 10, 5}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);

    bump_terrain();
    auto top = physics().raycast({110, 20, 10}, {0, -1, 0});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->distance, 16.0f, 1e-2f);
    auto corner = physics().raycast({119, 20, 19}, {0, -1, 0});
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->point.y, 0.0f, 1e-2f);

    log::clear();
    SceneObject* broken = engine.create_object("Broken");
    auto* bad = broken->add_component<MeshCollider>();
    bad->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    bad->triangles = {0, 1, 7};
    auto* bad_hf = broken->add_component<HeightFieldCollider>();
    bad_hf->heights = {1, 2, 3};
    steps(2);
    std::string all;
    for (const auto& l : log::lines()) (all += l) += "\n";
    EXPECT_NE(all.find("MeshCollider on 'Broken': triangles[2] = 7 is not a vertex index"), std::string::npos) << all;
    EXPECT_NE(all.find("HeightFieldCollider on 'Broken': heights holds 3 values"), std::string::npos) << all;
}

// A trigger's pair with a terrain is answered from the samples when that is sure: the ground's height
// under a point must be that of the library's own triangle there (for one of the two cuts of its
// cell), and a box said to clear the cells under it must clear every triangle the library hands on
// for it. Checked against the library on an uneven grid of oblong, scaled cells.
TEST_F(PhysicsTest, TerrainAnswersFromSamplesMatchTheLibrarysTriangles) {
    SceneObject* terrain = engine.create_object("Terrain");
    auto* hf = terrain->add_component<HeightFieldCollider>();
    hf->columns = 4;
    hf->rows = 3;
    hf->cellSize = {10, 6};
    hf->heights = {0, 3, -1, 2, 5, 0, 4, -2, 1, 6, 0, 3};
    const glm::vec3 scale{1.5f, 2.0f, 0.5f};
    std::unique_ptr<btCollisionShape> shape = hf->make_shape(scale);
    ASSERT_TRUE(shape);
    auto* field = static_cast<btConcaveShape*>(shape.get());

    struct Triangles : btTriangleCallback {
        std::vector<std::array<btVector3, 3>> all;
        void processTriangle(btVector3* v, int, int) override { all.push_back({v[0], v[1], v[2]}); }
    };
    // The grid spans x in [-22.5, 22.5] and z in [-3, 3] in the shape's axes.
    int checked = 0;
    for (float x = -22.0f; x < 22.5f; x += 1.7f)
        for (float z = -2.9f; z < 3.0f; z += 0.7f) {
            float first = 0.0f, second = 0.0f;
            ASSERT_TRUE(hf->ground_heights(x, z, first, second)) << x << ", " << z;
            Triangles t;
            field->processAllTriangles(&t, btVector3(x - 0.01f, -100, z - 0.01f), btVector3(x + 0.01f, 100, z + 0.01f));
            bool found = false;
            for (const auto& v : t.all) {
                // Barycentric weights of (x, z) in the triangle seen from above.
                const float d = (v[1].z() - v[2].z()) * (v[0].x() - v[2].x()) + (v[2].x() - v[1].x()) * (v[0].z() - v[2].z());
                if (std::abs(d) < 1e-6f) continue;
                const float a = ((v[1].z() - v[2].z()) * (x - v[2].x()) + (v[2].x() - v[1].x()) * (z - v[2].z())) / d;
                const float b = ((v[2].z() - v[0].z()) * (x - v[2].x()) + (v[0].x() - v[2].x()) * (z - v[2].z())) / d;
                const float c = 1.0f - a - b;
                if (a < -1e-4f || b < -1e-4f || c < -1e-4f) continue;
                const float y = a * v[0].y() + b * v[1].y() + c * v[2].y();
                EXPECT_TRUE(std::abs(y - first) < 1e-3f || std::abs(y - second) < 1e-3f)
                    << "at " << x << ", " << z << ": the library's " << y << ", ours " << first << " / " << second;
                found = true;
            }
            EXPECT_TRUE(found) << x << ", " << z;
            ++checked;
        }
    EXPECT_GT(checked, 100);
    float first = 0.0f, second = 0.0f;
    EXPECT_FALSE(hf->ground_heights(23.0f, 0.0f, first, second));  // off the grid
    EXPECT_FALSE(hf->ground_heights(0.0f, -3.5f, first, second));

    int clear = 0, not_clear = 0;
    for (float x = -26.0f; x < 26.0f; x += 3.1f)
        for (float bottom = -6.0f; bottom < 14.0f; bottom += 0.9f) {
            const glm::vec3 lo{x, bottom, -1.3f}, hi{x + 4.0f, bottom + 1.0f, 0.4f};
            Triangles t;
            field->processAllTriangles(&t, btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
            float highest = -1e9f;
            for (const auto& v : t.all)
                if (std::max({v[0].x(), v[1].x(), v[2].x()}) >= lo.x && std::min({v[0].x(), v[1].x(), v[2].x()}) <= hi.x &&
                    std::max({v[0].z(), v[1].z(), v[2].z()}) >= lo.z && std::min({v[0].z(), v[1].z(), v[2].z()}) <= hi.z)
                    highest = std::max({highest, v[0].y(), v[1].y(), v[2].y()});
            if (hf->clears_exactly(lo, hi, 0.0f)) {
                ++clear;
                EXPECT_LT(highest, lo.y) << "box from " << x << ", " << bottom;
            } else {
                ++not_clear;
            }
        }
    EXPECT_GT(clear, 20);
    EXPECT_GT(not_clear, 20);
}

// Bodies come down on a moved and turned terrain and rest on it: a shape on the body's object, one
// below it, a small body thrown up (its broadphase box grown ahead); on a plateau and on the flat
// beside it, so a terrain pair skipped in the air while the ground is near would let one through.
TEST_F(PhysicsTest, BodiesLandAndRestOnATurnedTerrain) {
    SceneObject* terrain = engine.create_object("Terrain");
    terrain->set_position({100, -5, 100});
    terrain->set_rotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));  // the grid spreads to -X and -Z
    auto* hf = terrain->add_component<HeightFieldCollider>();
    hf->columns = 6;
    hf->rows = 6;
    hf->cellSize = {10, 10};
    std::vector<float> h(36, 0.0f);
    for (int j : {1, 2})
        for (int i : {1, 2}) h[static_cast<std::size_t>(j * 6 + i)] = 6.0f;  // a plateau 6 high over local 10..20
    hf->heights = h;
    hf->refresh();
    struct Case {
        const char* what;
        bool child;    // the sphere one unit below the body's object
        float radius;
        glm::vec3 from, velocity;
        float rest_y;  // the object's height at rest
    };
    const Case cases[] = {
        {"one shape, plateau", false, 0.5f, {85, 30, 85}, {0, 0, 0}, 1.5f},
        {"one shape, flat", false, 0.5f, {60, 30, 60}, {0, 0, 0}, -4.5f},
        {"shape below, flat", true, 0.5f, {60, 30, 60}, {0, 0, 0}, -3.5f},
        {"small and thrown, plateau", false, 0.1f, {85, 2, 85}, {0, 6, 0}, 1.1f},
        {"small and thrown, flat", false, 0.1f, {60, -4, 60}, {0, 6, 0}, -4.9f},
    };
    for (const Case& c : cases) {
        SceneObject* o = engine.create_object("Body");
        o->set_position(c.from);
        SceneObject* holder = o;
        if (c.child) {
            holder = engine.create_object("Part", o);
            holder->local_position = {0, -1, 0};
        }
        holder->add_component<SphereCollider>()->radius = c.radius;
        auto* rb = o->add_component<RigidBody>();
        rb->mass = c.radius < 0.2f ? 0.05f : 1.0f;
        rb->set_velocity(c.velocity);
        steps(300);
        EXPECT_NEAR(o->position().y, c.rest_y, 0.05f) << c.what;
        EXPECT_LT(glm::length(rb->velocity()), 0.1f) << c.what;
        engine.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, SolidChildCollidersJoinTheirBodyAndLeaveItWhenItGoes) {
    ground();
    SceneObject* cart = engine.create_object("Cart");
    cart->set_position({0, 3, 0});
    SceneObject* wheel = engine.create_object("Wheel", cart);
    wheel->local_position = {0, -1, 0};
    wheel->add_component<SphereCollider>();
    auto* rb = cart->add_component<RigidBody>();  // added after its child's collider
    steps(150);
    // The child's sphere (radius 0.5, one unit below) carries the cart.
    EXPECT_NEAR(cart->position().y, 1.5f, 0.05f);
    EXPECT_EQ(rb->colliders().size(), 1u);
    rb->set_enabled(false);
    cart->set_position({0, 10, 0});
    steps(10);
    EXPECT_EQ(cart->position().y, 10.0f);  // no body: the collider is static and follows its object
    auto hit = physics().raycast({0, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wheel);
    EXPECT_NEAR(hit->distance, 10.5f, 1e-3f);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// The physics library's block pool: blocks come back for reuse by size, stay aligned, and large or
// strictly aligned requests bypass the lists without being lost.
TEST(PhysicsHeap, ReusesBlocksBySizeAndKeepsLargeOnesApart) {
    BlockPool pool;
    void* a = pool.allocate(40);
    void* b = pool.allocate(40);
    EXPECT_NE(a, b);
    for (void* p : {a, b}) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    std::memset(a, 0xab, 40);
    pool.release(a);
    EXPECT_EQ(pool.allocate(33), a);  // the same 48-byte class, last in first out
    const std::size_t chunks = pool.chunks();
    void* big = pool.allocate(BlockPool::kLargest + 1);
    void* strict = pool.allocate(24, 64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(strict) % 64, 0u);
    EXPECT_EQ(pool.chunks(), chunks);
    EXPECT_EQ(pool.live_blocks(), 4u);
    for (void* p : {a, b, big, strict}) pool.release(p);
    EXPECT_EQ(pool.live_blocks(), 0u);
    // A size class filled past one chunk takes another; every block stays distinct.
    std::vector<void*> many;
    for (int i = 0; i < 3000; ++i) many.push_back(pool.allocate(16));
    std::sort(many.begin(), many.end());
    EXPECT_EQ(std::adjacent_find(many.begin(), many.end()), many.end());
    EXPECT_GT(pool.chunks(), chunks + 1);
    for (void* p : many) pool.release(p);
}

// The library itself allocates from the pool: a world made and torn down leaves nothing live.
TEST(PhysicsHeap, TheLibraryAllocatesFromIt) {
    const std::size_t before = physics_heap().live_blocks();
    {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        EXPECT_GT(physics_heap().live_blocks(), before);
    }
    EXPECT_EQ(physics_heap().live_blocks(), before);
}

}  // namespace
}  // namespace tf
