// The pilot's speed plan: the bends it can take and the braking it leaves itself before them.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/bike/Pilot.h"

namespace tf {
namespace {

TEST(PilotSpeedPlan, BrakesInTimeForEachBendAndStopsAtTheEnd) {
    // 200 m of straight, a 20 m-radius bend over 30 m, 100 m of straight, a 60 m bend, 50 m more.
    std::vector<float> curvature(400, 0.0f);
    for (int i = 200; i < 230; ++i) curvature[i] = 1.0f / 20.0f;
    for (int i = 330; i < 350; ++i) curvature[i] = 1.0f / 60.0f;
    const float lateral = 9.0f, braking = 5.0f, top = 29.0f, step = 1.0f;
    std::vector<float> v;
    Pilot::speed_profile(curvature, step, lateral, braking, top, v);
    ASSERT_EQ(v.size(), curvature.size());
    EXPECT_FLOAT_EQ(v[50], top);
    EXPECT_EQ(v.back(), 0.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Within what the tyres hold in every bend...
        if (curvature[i] > 0.0f) {
            EXPECT_LE(v[i] * v[i] * curvature[i], lateral * 1.0001f) << "at " << i;
        }
        // ...and never more braking from one sample to the next than planned.
        if (i + 1 < v.size()) {
            EXPECT_LE(v[i] * v[i] - v[i + 1] * v[i + 1], 2.0f * braking * step * 1.0001f) << "at " << i;
        }
    }
    // The braking for the tight bend starts well before it: at 29 m/s it takes (29² - 13.4²) / 10 m.
    EXPECT_LT(v[180], top);
    EXPECT_FLOAT_EQ(v[120], top);
}

TEST(PilotSpeedPlan, EmptyAndOneSampleRoutes) {
    std::vector<float> v{1.0f, 2.0f};
    Pilot::speed_profile({}, 1.0f, 9.0f, 5.0f, 29.0f, v);
    EXPECT_TRUE(v.empty());
    Pilot::speed_profile({0.0f}, 1.0f, 9.0f, 5.0f, 29.0f, v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], 0.0f);
}

}  // namespace
}  // namespace tf
