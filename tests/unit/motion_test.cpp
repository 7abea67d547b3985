// Waypoint path follower and move-and-rotate.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include "platform/core/Engine.h"
#include "platform/motion/MoveRotate.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/WaypointPath.h"
#include "platform/physics/ConvexColliders.h"
#include "platform/physics/RigidBody.h"

namespace tf {
namespace {

// Drives path following and steady turning through real engine frames of 0.1 s, so expected
// positions follow from speed times elapsed time. The fixture builds paths as scene components;
// each test attaches a mover to another object, runs frames and reads back its transform. Paths
// are handed over after the speed is set, and frames must run before a position is checked. One
// test adds a rigid body to cover the handover between path and physics.
class MotionTest : public EngineFixture {
protected:
    MotionTest() : EngineFixture("physics") {}
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.run_frame(0.1f);
    }
    WaypointPath* path(std::vector<glm::vec3> points, bool closed = false) {
        auto* p = engine.create_object("Path")->add_component<WaypointPath>();
        p->points = std::move(points);
        p->closed = closed;
        return p;
    }
};

TEST_F(MotionTest, FollowerArrivesOnTimeFacingAlongThePath) {
    WaypointPath* p = path({{0, 0, 0}, {20, 0, 0}});
    EXPECT_NEAR(p->length(), 20.0f, 1e-3f);
    SceneObject* car = engine.create_object("Car");
    // Starting well off the path shows that the follower places the car by distance along the
    // path, not relative to where it stood.
    car->set_position({50, 0, 50});
    auto* f = car->add_component<PathFollower>();
    f->speed = 10;
    f->set_path(p);
    frames(19);  // 1.9 s
    EXPECT_FALSE(f->finished);
    EXPECT_NEAR(car->position().x, 19.0f, 1e-3f);
    EXPECT_GT(glm::dot(car->forward(), glm::vec3(1, 0, 0)), 0.999f);
    // At 1 unit a frame, 21 frames would reach 21, past the path's length of 20, so the position
    // must be held at the end.
    frames(2);
    EXPECT_TRUE(f->finished);
    EXPECT_NEAR(car->position().x, 20.0f, 1e-3f);
    frames(5);
    EXPECT_NEAR(car->position().x, 20.0f, 1e-3f);  // stays at the end
}

TEST_F(MotionTest, CurveGoesThroughEveryWaypointAndLoops) {
    WaypointPath* p = path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    float len = p->length();
    // The straight-sided square measures 40; the margin lets the curve's length differ a little
    // from that.
    EXPECT_GT(len, 40.0f * 0.9f);
    for (glm::vec3 wp : {glm::vec3(10, 0, 0), glm::vec3(10, 0, 10), glm::vec3(0, 0, 10)})
        EXPECT_LT(glm::length(p->point_at(p->closest_distance(wp)) - wp), 1e-3f);
    SceneObject* o = engine.create_object("Runner");
    auto* f = o->add_component<PathFollower>();
    f->speed = len;  // once round a second
    f->set_path(p);
    // 1.5 s at one lap a second is one and a half laps. On a closed path the distance wraps, so it
    // reads about half the length and the follower never finishes.
    frames(15);
    EXPECT_FALSE(f->finished);
    EXPECT_NEAR(f->distance, len * 0.5f, len * 0.01f);
    // Children as waypoints when no points are listed.
    auto* kids = engine.create_object("Kids")->add_component<WaypointPath>();
    for (float x : {0.0f, 5.0f, 9.0f}) engine.create_object("wp", &kids->object())->local_position = {x, 0, 0};
    EXPECT_NEAR(kids->length(), 9.0f, 1e-3f);
}

TEST_F(MotionTest, SwitchedOffTheFollowerLeavesItsObjectAndItsBodyMovesKinematicallyWhileOn) {
    WaypointPath* p = path({{0, 0, 0}, {0, 0, 100}});
    SceneObject* bike = engine.create_object("Bike");
    bike->add_component<BoxCollider>();
    auto* rb = bike->add_component<RigidBody>();
    auto* f = bike->add_component<PathFollower>();
    f->speed = 10;
    f->set_path(p);
    // Holds before any frame has run: taking a path is enough to make the body kinematic.
    EXPECT_TRUE(rb->kinematic());
    frames(10);
    EXPECT_NEAR(bike->position().z, 10.0f, 1e-2f);
    EXPECT_NEAR(bike->position().y, 0.0f, 1e-4f);  // no gravity while carried
    f->set_enabled(false);
    EXPECT_FALSE(rb->kinematic());
    engine.time.set_time_scale(0.0f);  // freeze physics to see that the follower itself is still
    frames(5);
    // Scaled time stands still here, so this shows the object is not displaced; the resume below
    // shows that its progress was kept too.
    EXPECT_NEAR(bike->position().z, 10.0f, 1e-2f);
    engine.time.set_time_scale(1.0f);
    f->set_enabled(true);
    frames(5);
    EXPECT_NEAR(bike->position().z, 15.0f, 1e-2f);  // resumed where it stopped
    f->ClearPath();
    frames(5);
    EXPECT_NEAR(bike->position().z, 15.0f, 1e-2f);
    // Off after carrying: the body goes on with the speed it had on the path.
    f->set_path(p);
    frames(3);
    f->set_enabled(false);
    frames(1);
    // The path speed was 10 along +Z. The bound of 5 leaves room for change during the frame but
    // rules out a body released from rest.
    EXPECT_GT(rb->velocity().z, 5.0f);
}

TEST_F(MotionTest, MoveRotateTurnsAndMovesOnlyWhileOn) {
    SceneObject* o = engine.create_object("Spinner");
    auto* mr = o->add_component<MoveRotate>();
    mr->rotateSpeed = {0, 90, 0};
    mr->moveSpeed = {0, 0, 2};
    // Ten frames of 0.1 s turn it 9 degrees each, 90 in all, while it covers 2 units in steps of
    // 0.2 along its changing heading. That bends the track towards +X, so both coordinates grow;
    // movement along fixed world axes would leave x at 0.
    frames(10);
    EXPECT_NEAR(o->euler_angles().y, 90.0f, 0.1f);
    // Own axes: it moved forward as it turned (a quarter circle), ending left of +Z.
    EXPECT_GT(o->position().z, 0.5f);
    EXPECT_GT(o->position().x, 0.5f);
    mr->set_enabled(false);
    glm::vec3 at = o->position();
    frames(10);
    // Compared exactly, since a switched-off component must not write even a tiny change.
    EXPECT_EQ(o->position(), at);
    EXPECT_NEAR(o->euler_angles().y, 90.0f, 0.1f);
}

}  // namespace
}  // namespace tf
