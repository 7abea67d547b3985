// The level controller's pure rules: the elapsed-time label and the stunt track table.
#include <gtest/gtest.h>

#include "shooting/Game_controller.h"

namespace tf {
namespace {

// Calls two static functions of the controller without creating one, and compares their results
// with fixed tables.
TEST(GameController, ElapsedLabel) {
    struct Case {
        double seconds;
        const char* label;
    };
    // Seconds are not padded, so 65.5 gives 1:5.50. Minutes are split off before rounding, so
    // 59.999 gives 0:60.00 and not 1:00.00.
    const Case cases[] = {{0.0, "0:0.00"}, {5.5, "0:5.50"}, {59.999, "0:60.00"}, {65.5, "1:5.50"}, {600.25, "10:0.25"}};
    for (const Case& c : cases) EXPECT_EQ(Game_controller::elapsed_label(c.seconds), c.label) << c.seconds;
}

TEST(GameController, StuntTracks) {
    // Indexed by level, so level 3 expects track 2. Levels on either side of 0 to 25 give -1.
    const int expected[] = {0, 1, 0, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 0, 0, 3, 3, 4, 2, 3, 4, 4, 2, 3, 3};
    for (int level = 0; level <= 25; ++level) EXPECT_EQ(Game_controller::stunt_track(level), expected[level]) << level;
    EXPECT_EQ(Game_controller::stunt_track(26), -1);
    EXPECT_EQ(Game_controller::stunt_track(-1), -1);
}

}  // namespace
}  // namespace tf
