#include <gtest/gtest.h>

#include <string>

#include "menus/LevelLockUnlock.h"

namespace {

// Level buttons are named by their level counted from 1; anything else must be told apart rather
// than read as a level (a parse that stops at the first non-digit would take "1a" for level 0).
TEST(LevelLockUnlock, ReadsTheLevelNumberFromTheButtonName) {
    const struct {
        std::string name;
        int level;
    } cases[] = {
        {"1", 0}, {"2", 1}, {"30", 29}, {"007", 6},
        {"X", -1}, {"", -1}, {"0", -1}, {"-3", -1}, {"1a", -1}, {" 1", -1}, {"1 ", -1}, {"99999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(tf::LevelLockUnlock::level_number_of(c.name), c.level) << '"' << c.name << '"';
}

}  // namespace
