// One physics step of a riding scene: a bike, 10 vehicles on paths, 200 static colliders and 40
// bullets in flight (small triggers moved by code 2 units a frame, as the guns' bullets are).
#include <benchmark/benchmark.h>

#include "platform/bike/MotorbikeController.h"
#include "platform/core/Engine.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/ConvexColliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using namespace tf;

// Builds the whole scene in its constructor, as the engine's current one, so two of these must not
// be alive together. `bullets` holds plain pointers to objects made through `engine`; nothing here
// deletes them.
struct RidingScene {
    Engine engine{TRAILFIRE_TEST_FIXTURES "/physics"};
    std::vector<SceneObject*> bullets;

    RidingScene() {
        set_current_engine(&engine);
        SceneObject* ground = engine.create_object("Ground");
        // A box 1 high centred at -0.5 has its top at y = 0, the level the props and path points
        // are laid out from.
        ground->set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {2000, 1, 2000};
        for (int i = 0; i < 199; ++i) {
            SceneObject* o = engine.create_object("Prop");
            // Rows of 20 props, 12 apart in x and 25 apart in z: i = 0 stands at (-120, 15), i =
            // 198 at (96, 240). With the ground they make the 200 static colliders.
            o->set_position({static_cast<float>((i % 20) * 12 - 120), 1.0f, static_cast<float>((i / 20) * 25 + 15)});
            o->add_component<BoxCollider>()->size = {2, 2, 2};
        }
        SceneObject* bike = engine.create_object("Bike");
        bike->set_position({0, 0.2f, 0});
        auto* rb = bike->add_component<RigidBody>();
        rb->mass = 200;
        rb->centerOfMass = {0, 0.45f, 0};
        auto* box = bike->add_component<BoxCollider>();
        box->size = {0.35f, 0.5f, 1.5f};
        box->center = {0, 0.75f, 0};
        bike->add_component<MotorbikeController>()->SetControlMode(2);
        bike->get_component<MotorbikeController>()->SetThrottle(1.0f);
        for (int i = 0; i < 10; ++i) {
            auto* path = engine.create_object("Path")->add_component<WaypointPath>();
            // Lanes 8 apart, from x = -40 to x = 32.
            float x = static_cast<float>(i * 8 - 40);
            path->points = {{x, 0, -100}, {x + 5, 0, 0}, {x, 0, 100}, {x - 5, 0, 200}};
            path->closed = true;
            SceneObject* car = engine.create_object("Car");
            car->add_component<BoxCollider>()->size = {2, 1.5f, 4};
            car->add_component<RigidBody>()->mass = 1200;
            // A child of the car, so the zone travels with it. It reaches 10 units to either side
            // while lanes are 8 apart, so cars abreast overlap their neighbours' zones and add
            // trigger pairs.
            SceneObject* sensor = engine.create_object("Sensor", car);
            auto* zone = sensor->add_component<BoxCollider>();
            zone->isTrigger = true;
            zone->size = {20, 4, 40};
            auto* f = car->add_component<PathFollower>();
            f->speed = 15;
            f->set_path(path);
        }
        for (int i = 0; i < 40; ++i) {
            SceneObject* b = engine.create_object("Bullet");
            b->set_position({static_cast<float>(i % 8 - 4), 1.0f, static_cast<float>(i)});
            auto* s = b->add_component<SphereCollider>();
            s->radius = 0.05f;
            s->isTrigger = true;
            bullets.push_back(b);
        }
        // One whole frame runs before timing starts, which keeps first-frame work out of the
        // measured steps.
        engine.run_frame(1.0f / 60.0f);
    }
    // Runs before the members are destroyed, so the current-engine pointer is cleared while
    // `engine` still exists.
    ~RidingScene() { set_current_engine(nullptr); }
};

void BM_PhysicsStepRidingScene(benchmark::State& state) {
    RidingScene scene;
    PhysicsWorld& world = *scene.engine.system<PhysicsWorld>();
    int frame = 0;
    for (auto _ : state) {
        // Bullets fly 2 units a step and start over every 60 steps.
        for (std::size_t i = 0; i < scene.bullets.size(); ++i) {
            SceneObject* b = scene.bullets[i];
            // Same start as in the constructor. Frame 0 resets and frames 1 to 59 move, so bullet
            // 0 goes from z = 0 to z = 118 before frame 60 puts it back. These moves are inside
            // the timed loop and count towards the result.
            if (frame % 60 == 0) b->set_position({static_cast<float>(i % 8 - 4), 1.0f, static_cast<float>(i)});
            else b->translate({0, 0, 2}, true);
        }
        // Steps the physics system directly instead of running a frame, leaving the rest of the
        // engine's frame out of the time.
        world.on_fixed_step(0.01f);
        ++frame;
    }
    // Read once after the last step: a snapshot that depends on where the bullets then are, not an
    // average.
    state.counters["pairs"] = static_cast<double>(world.tracked_pairs());
}
BENCHMARK(BM_PhysicsStepRidingScene)->Unit(benchmark::kMicrosecond);

}  // namespace
