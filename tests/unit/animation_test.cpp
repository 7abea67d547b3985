// Animation: curve sampling, clip files, the flips, the clip player's events and the animator.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/testkit/Probe.h"
#include "TestUtil.h"

namespace tf {
namespace {

using test::near;

class AnimationTest : public EngineFixture {
protected:
    AnimationTest() : EngineFixture("media") {}
};

TEST(AnimationCurve, SamplesLinearlyAndHoldsOutside) {
    AnimationCurve c;
    c.keys = {{0, 0}, {1, 10}, {1, 20}, {3, 0}};
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {2, 10}, {3, 0}, {9, 0}};
    for (auto [t, v] : cases) EXPECT_NEAR(c.sample(t), v, 1e-5f) << t;
    EXPECT_EQ(AnimationCurve{}.sample(1), 0.0f);
}

TEST(AnimationClip, FileErrorsNameThePlace) {
    struct Case {
        nlohmann::json j;
        const char* error_start;
    };
    const Case cases[] = {
        {{{"length", 0}}, "/length:"},
        {{{"curves", {{{"channel", "colour.r"}, {"keys", {{0, 1}}}}}}}, "/curves/0/channel: unknown channel"},
        {{{"curves", {{{"channel", "position.x"}, {"keys", {{1, 1}, {0, 1}}}}}}}, "/curves/0/keys/1: keys must be in time order"},
        {{{"curves", {{{"channel", "position.x"}, {"keys", {{1}}}}}}}, "/curves/0/keys/0: expected [time, value]"},
        {{{"events", {{{"time", 1}}}}}, "/events/0/op:"},
        {{{"speed", 2}}, "/speed: unknown key"},
    };
    for (const auto& c : cases) {
        try {
            AnimationClip::from_json(c.j, "x");
            ADD_FAILURE() << c.j.dump() << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error_start, 0), 0u) << e.what();
        }
    }
}

// Each flip turns the bike once about the right axis: half way the named axis is unchanged and
// the other two point the opposite way; at the end the bike is back in its pose.
TEST_F(AnimationTest, FlipsTurnOnceAboutTheirAxis) {
    struct Case {
        const char* clip;
        glm::vec3 kept_axis;         // local axis that stays put
        glm::vec3 quarter_forward;   // where the local forward points after a quarter of the turn
        glm::vec3 quarter_up;
    };
    const Case cases[] = {
        {"frontFlip", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // nose down first
        {"backflip", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},   // nose up first
        {"rightFlip", {0, 0, 1}, {0, 0, 1}, {1, 0, 0}},   // rolls onto its right side
        {"leftFlip", {0, 0, 1}, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto clip = AnimationClip::built_in(c.clip);
        ASSERT_TRUE(clip) << c.clip;
        EXPECT_FLOAT_EQ(clip->length, 1.0f);
        SceneObject* bike = engine.create_object("Bike");
        auto* p = bike->add_component<ClipPlayer>();
        p->clips = {clip};
        ASSERT_TRUE(p->play(c.clip));
        // The eased quarter turn falls where the curve reaches 90 degrees.
        const auto& keys = clip->curves[0].keys;
        float t90 = 0;
        for (float t = 0; t <= 1; t += 1e-4f)
            if (std::abs(clip->curves[0].sample(t)) >= 90.0f) {
                t90 = t;
                break;
            }
        ASSERT_GT(t90, 0.0f);
        (void)keys;
        bike->local_rotation = glm::quat(1, 0, 0, 0);
        glm::quat q = euler_to_quat(clip->curves[0].channel == "rotation.x" ? glm::vec3(clip->curves[0].sample(t90), 0, 0)
                                                                          : glm::vec3(0, 0, clip->curves[0].sample(t90)));
        EXPECT_TRUE(near(q * c.kept_axis, c.kept_axis)) << c.clip;
        EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), c.quarter_forward)) << c.clip;
        EXPECT_TRUE(near(q * glm::vec3(0, 1, 0), c.quarter_up)) << c.clip;
        seconds(1.1f);
        EXPECT_FALSE(p->is_playing()) << c.clip;
        EXPECT_TRUE(near(bike->forward(), {0, 0, 1})) << c.clip;
        EXPECT_TRUE(near(bike->up(), {0, 1, 0})) << c.clip;
        engine.destroy(bike);
        engine.run_frame(1.0f / 60);
    }
    EXPECT_EQ(AnimationClip::built_in("sideFlip"), nullptr);
}

TEST_F(AnimationTest, FlipTurnsAboutTheBikesOwnAxisAndEventsFireOnce) {
    SceneObject* bike = engine.create_object("Bike");
    bike->set_euler_angles({0, 90, 0});  // heading along +X
    auto* probe = bike->add_component<Probe>();
    auto* p = bike->add_component<ClipPlayer>();
    auto clip = AnimationClip::built_in("frontFlip");
    clip->events = {{0.5f, "ping", {}}, {1.0f, "ping", {}}, {1.0f, "NoSuchOp", {}}};
    p->clips = {clip};
    p->play("frontFlip");
    seconds(0.5f);
    // Half way: upside down, nose pointing back along -X.
    EXPECT_TRUE(near(bike->forward(), {-1, 0, 0}));
    EXPECT_TRUE(near(bike->up(), {0, -1, 0}));
    EXPECT_EQ(probe->pings, 1);
    seconds(1.0f);
    EXPECT_EQ(probe->pings, 2);
    EXPECT_TRUE(near(bike->forward(), {1, 0, 0}));
    // Starting another clip part way keeps the pose reached.
    p->play("frontFlip");
    seconds(0.25f);
    p->Stop();
    glm::vec3 f = bike->forward();
    seconds(0.5f);
    EXPECT_TRUE(near(bike->forward(), f));
}

// A clip writes only what it animates: a bike flipping in flight goes on moving (its position is
// the physics' and the code's), while a clip with position curves still adds them to its start.
TEST_F(AnimationTest, ClipsLeaveUnanimatedPartsOfThePoseAlone) {
    SceneObject* bike = engine.create_object("Bike");
    auto* p = bike->add_component<ClipPlayer>();
    auto lift = AnimationClip::from_json(
        {{"length", 1.0}, {"curves", {{{"channel", "position.y"}, {"keys", {{0, 0}, {1, 2}}}}}}}, "lift");
    p->clips = {AnimationClip::built_in("backflip"), lift};
    p->play("backflip");
    for (int i = 1; i <= 30; ++i) {
        bike->local_position = {0, 0, 0.5f * static_cast<float>(i)};  // flying on
        engine.run_frame(1.0f / 60);
    }
    EXPECT_TRUE(near(bike->local_position, {0, 0, 15}));
    EXPECT_FALSE(near(bike->forward(), {0, 0, 1}));  // half way round
    seconds(1.0f);
    bike->local_position = {3, 0, 0};
    p->play("lift");
    bike->local_position = {5, 0, 0};  // moved after the start: the clip puts it back on its curve
    seconds(1.1f);
    EXPECT_TRUE(near(bike->local_position, {3, 2, 0}));
}

TEST_F(AnimationTest, AnimatorTimedStatesLoopsAndTriggers) {
    auto* a = engine.create_object("Man")->add_component<Animator>();
    a->states = {{"Idle", "", 1.0f, true, 1.0f, nullptr, {}},
                 {"Aim", "gunplay", 0.5f, false, 1.0f, nullptr, {{0.5f, "ping", {}}}},
                 {"Loop", "", 0.5f, true, 1.0f, nullptr, {{0.25f, "ping", {}}}}};
    a->transitions = {{"Idle", "Aim", 2.0f, "", ""}, {"Aim", "Loop", 0.5f, "", ""}, {"any", "Idle", -1.0f, "calm", ""}};
    auto* probe = a->object().add_component<Probe>();
    a->object().set_active(false);
    a->object().set_active(true);  // re-activation starts at the entry (first) state
    EXPECT_EQ(a->current_state_name(), "Idle");
    seconds(1.5f);
    EXPECT_EQ(a->current_state_name(), "Idle");  // a timed exit outranks the state's own length
    EXPECT_NEAR(a->state_time(), 1.5f, 0.02f);
    seconds(0.55f);
    EXPECT_TRUE(a->current_tag_is("gunplay"));
    seconds(0.5f);
    EXPECT_EQ(a->current_state_name(), "Loop");
    EXPECT_EQ(probe->pings, 1);
    seconds(1.0f);  // a looping state without a timed exit wraps: its event each turn
    EXPECT_EQ(probe->pings, 3);
    EXPECT_LT(a->state_time(), 0.5f);
    a->SetTrigger("calm");
    engine.run_frame(1.0f / 60);
    EXPECT_EQ(a->current_state_name(), "Idle");
    engine.run_frame(1.0f / 60);
    EXPECT_EQ(a->current_state_name(), "Idle");  // the trigger was used up, not re-entered
    EXPECT_FALSE(a->play("Nowhere"));
    EXPECT_EQ(a->current_state_name(), "Idle");
}

}  // namespace
}  // namespace tf
