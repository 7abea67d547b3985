// Bike physics kit: the airborne check's schedule and next-sound time, riding on flat ground,
// switching the controller off and on, the camera and the rider's dead pose.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include "platform/bike/BikeCamera.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/bike/RiderAnimation.h"
#include "platform/core/Engine.h"
#include "platform/physics/ConvexColliders.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace tf {
namespace {

class BikeTest : public EngineFixture {
protected:
    BikeTest() : EngineFixture("physics") {}
    void SetUp() override {
        reset_statics();
        set_current_engine(&engine);
        SceneObject* g = engine.create_object("Ground");
        g->set_position({0, -0.5f, 0});
        g->add_component<BoxCollider>()->size = {1000, 1, 1000};
    }
    void TearDown() override { set_current_engine(nullptr); }
    MotorbikeController* bike(glm::vec3 at, bool kinematic = false) {
        SceneObject* o = engine.create_object("Bike");
        o->set_position(at);
        auto* rb = o->add_component<RigidBody>();
        rb->mass = 200;
        rb->centerOfMass = {0, 0.45f, 0};
        rb->isKinematic = kinematic;
        auto* box = o->add_component<BoxCollider>();
        box->size = {0.35f, 0.5f, 1.5f};
        box->center = {0, 0.75f, 0};
        return o->add_component<MotorbikeController>();
    }
};

TEST_F(BikeTest, AirborneCheckScheduleAndNextSoundTime) {
    struct Case {
        float height;
        bool player;
        int plays;
        bool next_moved;
    };
    // Checks at 1, 1.5, 2 ... s; with an interval of 2.75 s, sounds at about 1, 4, 7 and 10 s.
    const Case cases[] = {{7.5f, true, 4, true}, {7.5f, false, 0, true}, {7.0f, true, 0, false}};
    for (const Case& c : cases) {
        engine.time.clock = 0.0;
        MotorbikeController* m = bike({0, c.height, 0}, true);  // held in the air
        m->soundInterval = 2.75f;
        SceneObject* player_object = engine.create_object("Sounds");
        auto* player = player_object->add_component<PhysicsProbe>();
        if (c.player) MotorbikeController::high_in_the_air.subscribe(*player, &PhysicsProbe::PlayAudio);
        double start = engine.time.clock;
        seconds(0.98f);
        EXPECT_EQ(m->airborne_checks(), 0);
        seconds(9.22f);  // to 10.2 s
        EXPECT_EQ(m->airborne_checks(), 19) << c.height;
        EXPECT_EQ(player->plays, c.plays) << c.height << " " << c.player;
        if (c.next_moved) EXPECT_NEAR(m->nextSoundTime - start, 12.75, 0.05) << c.height;
        else EXPECT_EQ(m->nextSoundTime, 0.0);
        // Switched off and on, the schedule goes on where it was.
        m->set_enabled(false);
        seconds(1.0f);
        m->set_enabled(true);
        EXPECT_EQ(m->airborne_checks(), 21);
        engine.destroy(&m->object());
        engine.destroy(player_object);
        seconds(0.1f);
    }
}

TEST_F(BikeTest, RidesToTopSpeedAndStaysUprightThroughTurns) {
    MotorbikeController* m = bike({0, 0.2f, 0});
    SceneObject& o = m->object();
    seconds(1.0f);
    ASSERT_TRUE(m->grounded);
    EXPECT_GT(o.up().y, 0.99f);
    EXPECT_NEAR(m->speed, 0.0f, 1.0f);
    engine.input.set_key("up", true);
    seconds(5.0f);
    EXPECT_GT(m->speed, 0.9f * m->topSpeed);  // top speed within a few seconds
    EXPECT_LT(m->speed, 1.02f * m->topSpeed);
    float min_up = 1.0f, max_lean = 0.0f;
    glm::vec3 before = o.forward();
    for (const char* turn : {"right", "left", "right", "left", "right"}) {
        engine.input.set_key(turn, true);
        for (int i = 0; i < 120; ++i) {
            engine.run_frame(1.0f / 60.0f);
            min_up = std::min(min_up, o.up().y);
            max_lean = std::max(max_lean, std::abs(m->lean_angle()));
            ASSERT_TRUE(m->grounded) << turn << " frame " << i;
        }
        engine.input.set_key(turn, false);
    }
    EXPECT_GT(min_up, std::cos(glm::radians(m->maxLean + 8.0f)));
    EXPECT_GT(max_lean, 10.0f);  // it leans into the turns
    EXPECT_LT(glm::dot(before, o.forward()), 0.99f);  // and it did turn
    engine.input.set_key("up", false);
    seconds(2.0f);
    EXPECT_GT(o.up().y, 0.98f);
    EXPECT_NEAR(o.position().y, 0.0f, 0.1f);  // wheels on the ground
}

TEST_F(BikeTest, SwitchedOffNoRiderInputReachesTheBike) {
    MotorbikeController* m = bike({0, 0.2f, 0});
    seconds(0.5f);
    m->set_enabled(false);
    engine.input.set_key("up", true);
    seconds(2.0f);
    EXPECT_NEAR(m->speed, 0.0f, 1.0f);
    EXPECT_TRUE(m->grounded);  // still standing on its wheels
    m->set_enabled(true);
    seconds(2.0f);
    EXPECT_GT(m->speed, 40.0f);
    // Touch mode ignores the keys and takes the buttons' values.
    m->SetControlMode(2);
    float fast = m->speed;
    seconds(2.0f);
    EXPECT_LT(m->speed, fast);
    m->SetThrottle(1.0f);
    seconds(2.0f);
    EXPECT_GT(m->speed, fast);
    // A kinematic body is carried by something else: the speed the game wrote stays.
    m->body()->set_kinematic(true);
    m->speed = -80.0f;
    seconds(0.5f);
    EXPECT_EQ(m->speed, -80.0f);
}

TEST_F(BikeTest, InAirLeanPitchesTheBike) {
    MotorbikeController* m = bike({0, 30, 0});
    seconds(0.2f);
    ASSERT_FALSE(m->grounded);
    m->SetControlMode(2);
    m->SetLean(1.0f);
    seconds(0.6f);
    EXPECT_LT(m->object().forward().y, -0.2f);  // nose down
}

TEST_F(BikeTest, CameraFollowsWithDistanceHeightAngleAndIsOneInstance) {
    MotorbikeController* m = bike({10, 0.2f, 0});
    m->object().tag = "Player";
    m->object().set_euler_angles({0, 90, 0});  // facing +X
    SceneObject* cam_object = engine.create_object("Camera");
    auto* cam = cam_object->add_component<BikeCamera>();
    auto* second = engine.create_object("Camera2")->add_component<BikeCamera>();
    EXPECT_EQ(BikeCamera::instance(), cam);
    EXPECT_NE(BikeCamera::instance(), second);
    cam->distance = 6.1f;
    cam->height = 2.0f;
    cam->angle = 40.0f;
    cam->smoothing = 0.0f;
    seconds(0.5f);
    glm::vec3 bike_pos = m->object().position();
    glm::vec3 offset = cam_object->position() - (bike_pos + glm::vec3(0, 2, 0));
    EXPECT_NEAR(glm::length(offset), 6.1f, 0.05f);
    EXPECT_LT(offset.x, -4.0f);  // behind the bike
    EXPECT_NEAR(glm::degrees(std::asin(offset.y / 6.1f)), 40.0f, 1.0f);
    EXPECT_GT(glm::dot(cam_object->forward(), -glm::normalize(offset)), 0.999f);  // looks at the bike
}

TEST_F(BikeTest, DeadPoseDropsTheRiderOffTheBike) {
    MotorbikeController* m = bike({0, 0.2f, 0});
    SceneObject* rider = engine.create_object("Rider", &m->object());
    rider->local_position = {0, 0.8f, 0};
    auto* anim = rider->add_component<RiderAnimation>();
    seconds(0.5f);
    EXPECT_EQ(anim->bikeController.get(), m);
    anim->DeadPose();
    seconds(3.0f);
    EXPECT_EQ(rider->parent(), nullptr);
    EXPECT_LT(rider->up().y, 0.9f);  // lying, not sitting
    EXPECT_LT(rider->position().y, 0.8f);
    EXPECT_GT(m->object().up().y, 0.95f);  // the bike itself stays up
}

}  // namespace
}  // namespace tf
