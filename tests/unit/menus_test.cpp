// The menu's pure rules: exact command matching, browsing round the garage, the daily prize text.
#include <gtest/gtest.h>

#include "menus/Bike_Customization.h"
#include "menus/DailyRewardClaim.h"
#include "menus/Main_Menu_Manager.h"

namespace tf {
namespace {

// Checks menu rules that can be called without a running engine. The command and prize-text checks
// call static functions with literal inputs and compare the results. The garage check builds
// objects directly, sets their list size and index, and reads the index back after browsing. No
// state passes from one test to another, so they can run in any order.
TEST(MainMenu, CommandsMatchExactly) {
    for (const char* known : {"shop", "closeshop", "garage", "LSDB", "LSDBclose", "bikeselection", "backtomain",
                              "levelselection", "backtolevelselection", "loading", "setting", "closesetting", "exit",
                              "yes", "no", "rateus", "moregames"})
        EXPECT_TRUE(Main_Menu_Manager::has_menu_command(known)) << known;
    // Near misses in case, spacing or a trailing newline must fail, and so must "closecoinspanel",
    // which belongs to the in-app set checked below.
    for (const char* other : {"Shop", "loading ", " loading", "LSDBClose", "", "closecoinspanel", "Exit", "shop\n"})
        EXPECT_FALSE(Main_Menu_Manager::has_menu_command(other)) << other;
    for (const char* known : {"closecoinspanel", "closelevelpanel", "closebikepanel", "closeULE"})
        EXPECT_TRUE(Main_Menu_Manager::has_inapp_command(known)) << known;
    for (const char* other : {"closeule", "closeULE ", "shop", ""})
        EXPECT_FALSE(Main_Menu_Manager::has_inapp_command(other)) << other;
}

TEST(Garage, BrowsingWrapsBothWays) {
    struct Case {
        int from, step;
        bool next;
        int to;
    };
    const Case cases[] = {
        {4, 1, true, 0}, {0, 1, true, 1}, {3, 1, true, 4},     // the last bike wraps to the first
        {0, 1, false, 4}, {4, 1, false, 3}, {1, 1, false, 0},  // the first wraps to the last
        {3, 2, true, 0}, {2, 9, true, 1}, {1, 3, false, 3},    // longer steps stay on the list
    };
    for (const Case& c : cases) {
        Bike_Customization garage;
        garage.bikeTexture.resize(5);
        garage.index = c.from;
        if (c.next) garage.Next_bike(c.step);
        else garage.previous_bike(c.step);
        EXPECT_EQ(garage.index, c.to) << c.from << (c.next ? " + " : " - ") << c.step;
    }
    // With no bikes there is no length to wrap by, so the index must stay 0.
    Bike_Customization empty;
    empty.Next_bike(1);
    empty.previous_bike(1);
    EXPECT_EQ(empty.index, 0);
}

TEST(DailyReward, PanelText) {
    EXPECT_EQ(DailyRewardClaim::reward_text("Coins", 100), "You got 100 Coins!");
    EXPECT_EQ(DailyRewardClaim::reward_text("Bike", 1), "You got 1 Bike!");
    // A count of zero or less is left out of the text, along with its space.
    EXPECT_EQ(DailyRewardClaim::reward_text("Gift", 0), "You got Gift!");
    EXPECT_EQ(DailyRewardClaim::reward_text("Coins", -5), "You got Coins!");
}

}  // namespace
}  // namespace tf
