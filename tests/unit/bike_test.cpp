// Bike physics kit: the airborne check's schedule and next-sound time, riding on flat ground,
// the handling targets, the motor's sound, switching the controller off and on, the camera and the
// rider's dead pose.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/Handling.h"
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
    int airborne = 0, longest = 0, run = 0;
    glm::vec3 before = o.forward();
    for (const char* turn : {"right", "left", "right", "left", "right"}) {
        engine.input.set_key(turn, true);
        for (int i = 0; i < 120; ++i) {
            engine.run_frame(1.0f / 60.0f);
            min_up = std::min(min_up, o.up().y);
            max_lean = std::max(max_lean, std::abs(m->lean_angle()));
            run = m->grounded ? 0 : run + 1;
            airborne += m->grounded ? 0 : 1;
            longest = std::max(longest, run);
        }
        engine.input.set_key(turn, false);
    }
    // Flicked from full lean one way to the other at full speed, the wheels may skim the ground
    // for a frame or two as the bike rolls over; they never leave it for longer.
    EXPECT_LE(longest, 3);
    EXPECT_LE(airborne, 12);
    EXPECT_GT(min_up, std::cos(glm::radians(m->maxLean + 8.0f)));
    EXPECT_GT(max_lean, 10.0f);  // it leans into the turns
    EXPECT_LT(glm::dot(before, o.forward()), 0.99f);  // and it did turn
    engine.input.set_key("up", false);
    seconds(2.0f);
    EXPECT_GT(o.up().y, 0.98f);
    EXPECT_NEAR(o.position().y, 0.0f, 0.1f);  // wheels on the ground
}

// The figures `trailfire bench handling` prints: off the throttle the bike slows plainly (it
// coasted 137 m in 5 s from full speed once), brakes hard, and turns inside the levels' bends.
TEST_F(BikeTest, HandlingMeetsItsTargets) {
    HandlingFigures f = measure_handling(engine);
    for (const HandlingTarget& t : handling_targets()) {
        EXPECT_GE(f.*t.figure, t.low) << t.name;
        EXPECT_LE(f.*t.figure, t.high) << t.name;
    }
    EXPECT_EQ(engine.find_first<MotorbikeController>(true), nullptr);  // it leaves nothing behind
}

// The motor follows the engine: at a standstill the idle hum leads; riding, the revving motor is
// louder and higher than it was, and the hum has faded under it.
TEST_F(BikeTest, MotorSoundCrossFadesAndRisesWithTheRevs) {
    MotorbikeController* m = bike({0, 0.2f, 0});
    auto motor = [&](const char* name, const char* recipe, float volume) {
        auto* s = engine.create_object(name, &m->object())->add_component<AudioSource>();
        s->clip = synthesise_clip(recipe);
        s->volume = volume;
        return s;
    };
    AudioSource* idle = motor("Idle", "engine_idle", 0.4f);
    AudioSource* high = motor("High", "engine_high", 0.6f);
    m->motorIdle = idle;
    m->motorHigh = high;
    seconds(1.5f);
    ASSERT_TRUE(idle->is_playing());
    ASSERT_TRUE(high->is_playing());
    const float idle_still = idle->volume, high_still = high->volume, high_pitch_still = high->pitch,
                idle_pitch_still = idle->pitch;
    EXPECT_NEAR(idle_still, 0.4f, 0.02f);  // the scene's volume is the hum's ceiling
    EXPECT_LT(high_still, 0.1f);
    engine.input.set_key("up", true);
    seconds(4.0f);
    ASSERT_GT(m->speed, 80.0f);
    EXPECT_GT(high->volume, high_still + 0.4f);
    EXPECT_LE(high->volume, 0.6f);
    EXPECT_GT(high->pitch, high_pitch_still + 0.4f);
    EXPECT_LT(idle->volume, 0.5f * idle_still);
    EXPECT_GT(idle->pitch, idle_pitch_still);
    // Off the throttle the revs fall back with the speed, and the hum returns.
    engine.input.set_key("up", false);
    engine.input.set_key("down", true);
    seconds(2.5f);  // about stopped; held longer it would reverse
    engine.input.set_key("down", false);
    seconds(3.0f);
    EXPECT_NEAR(idle->volume, idle_still, 0.05f);
    EXPECT_LT(high->pitch, high_pitch_still + 0.1f);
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
    // Touch mode takes the buttons' values and still the keys, so it can be ridden from a desktop.
    m->SetControlMode(2);
    float fast = m->speed;
    seconds(1.0f);
    EXPECT_GT(m->speed, fast);
    engine.input.set_key("up", false);
    fast = m->speed;
    seconds(2.0f);
    EXPECT_LT(m->speed, fast);
    fast = m->speed;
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

// Through a full-speed turn and over a jump the camera stays behind the bike at its distance (it
// once lagged so far that the bike was seen side-on and shrank into the distance).
TEST_F(BikeTest, CameraKeepsTheBikeFramedFromBehindInTurnsAndJumps) {
    MotorbikeController* m = bike({0, 0.2f, 0});
    SceneObject& o = m->object();
    SceneObject* cam_object = engine.create_object("Camera");
    auto* cam = cam_object->add_component<BikeCamera>();
    cam->target = &o;
    cam->distance = 7.5f;
    cam->height = 3.0f;
    cam->angle = 13.0f;
    engine.input.set_key("up", true);
    seconds(4.0f);
    auto framing = [&] {
        glm::vec3 to_bike = o.position() - cam_object->position();
        glm::vec3 flat(to_bike.x, 0.0f, to_bike.z), fwd(o.forward().x, 0.0f, o.forward().z);
        struct {
            float behind, off_axis, reach;
        } r{glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(flat), glm::normalize(fwd)), -1.0f, 1.0f))),
            glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to_bike), cam_object->forward()), -1.0f, 1.0f))),
            glm::length(flat)};
        return r;
    };
    float worst_behind = 0, worst_axis = 0, longest = 0;
    engine.input.set_key("right", true);
    for (int i = 0; i < 180; ++i) {
        engine.run_frame(1.0f / 60.0f);
        auto f = framing();
        worst_behind = std::max(worst_behind, f.behind);
        worst_axis = std::max(worst_axis, f.off_axis);
        longest = std::max(longest, f.reach);
    }
    engine.input.set_key("right", false);
    EXPECT_LT(worst_behind, 20.0f);  // seen from behind, not side-on
    EXPECT_LT(worst_axis, 25.0f);    // and near the middle of the view
    EXPECT_LT(longest, 8.0f);        // never drifting away
    // Thrown into the air: the camera rises after it and keeps it in view.
    o.get_component<RigidBody>()->set_velocity(o.forward() * 25.0f + glm::vec3(0, 12, 0));
    worst_axis = 0;
    for (int i = 0; i < 150; ++i) {
        engine.run_frame(1.0f / 60.0f);
        worst_axis = std::max(worst_axis, framing().off_axis);
    }
    EXPECT_LT(worst_axis, 28.0f);  // inside a 60-degree view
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

// A respawn puts the bike somewhere new: a fall after it must not take the bike back to the places
// it rode through before, a hundred metres away.
TEST_F(BikeTest, ResetAfterARespawnStaysAtTheRespawn) {
    MotorbikeController* m = bike({0, 0.2f, 0});
    SceneObject& o = m->object();
    engine.input.set_key("up", true);
    seconds(4.0f);
    engine.input.set_key("up", false);
    ASSERT_GT(o.position().z, 20.0f);  // it rode and took safe places on the way
    const glm::vec3 respawn{60.0f, 0.05f, -100.0f};
    engine.system<PhysicsWorld>()->teleport(o, respawn, euler_to_quat({0.0f, 90.0f, 0.0f}), true);
    m->placed(respawn, 90.0f);
    seconds(0.5f);
    m->ResetBike();
    seconds(0.5f);
    EXPECT_LT(glm::distance(glm::vec2(o.position().x, o.position().z), glm::vec2(respawn.x, respawn.z)), 1.0f);
    EXPECT_GT(o.forward().x, 0.9f);  // facing the way it was put down
}

}  // namespace
}  // namespace tf
