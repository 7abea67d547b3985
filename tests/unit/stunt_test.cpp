// The stunt trigger's flip table: the clip each scene-data number plays on the bike.
#include <gtest/gtest.h>

#include "stunt/StuntTrigger.h"

using namespace tf;

TEST(StuntTrigger, FlipClips) {
    const struct {
        int number;
        const char* clip;
    } table[] = {{0, "frontFlip"}, {1, "backflip"}, {2, "rightFlip"}, {3, "leftFlip"}, {4, ""}, {-1, ""}};
    for (const auto& row : table) EXPECT_EQ(flip_clip(static_cast<Flips>(row.number)), row.clip) << row.number;
}
