// The daily reward calendar stand-in: local date-time text, one claim per calendar day, the
// run through the prizes, damaged or odd stored data, the prize list's configuration and the screen.
#include <gtest/gtest.h>

#include "platform/PreferenceStore.h"
#include "platform/core/Log.h"
#include "platform/sdk/DailyRewardCalendar.h"

namespace tf {
namespace {

TEST(SdkLocalTime, ReadsAndWritesIso8601) {
    struct Good {
        const char* text;
        const char* written;
    };
    for (Good g : {Good{"2024-05-01T09:30:00", "2024-05-01T09:30:00"}, Good{"2024-02-29 23:59:59", "2024-02-29T23:59:59"},
                   Good{"1999-12-31T00:00:00.123Z", "1999-12-31T00:00:00"},
                   Good{"2030-01-01T12:00:00+02:00", "2030-01-01T12:00:00"}, Good{"1969-07-20T20:17:40", "1969-07-20T20:17:40"}}) {
        auto t = parse_iso8601(g.text);
        ASSERT_TRUE(t) << g.text;
        EXPECT_EQ(to_iso8601(*t), g.written);
    }
    for (const char* bad : {"", "2024-13-01T00:00:00", "2023-02-29T00:00:00", "2024-05-01", "2024-05-01T25:00:00",
                            "2024-05-01T10:00:00 trailing", "5/1/2024 10:00", "2024-05-01T10:00:00+2"}) {
        std::string why;
        EXPECT_FALSE(parse_iso8601(bad, &why)) << bad;
        EXPECT_NE(why.find("is not a date-time"), std::string::npos) << why;
    }
    EXPECT_EQ(parse_iso8601("1969-12-31T23:59:59")->day(), -1);
    EXPECT_EQ(parse_iso8601("2024-05-01T23:59:59")->day(), parse_iso8601("2024-05-01T00:00:00")->day());
}

class SdkCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        cal.reset();
        cal.set_store(store.get());
        cal.set_prizes({{1, "Coins", 100, "coins.png", ""}, {2, "Bike", 2, "bike2.png", "A bike"}, {3, "Gems", 0, "gem.png", ""}});
        cal.set_claim_handler([this](int day) { claimed.push_back(day); });
        at("2024-05-01T09:00:00");
    }
    void TearDown() override {
        cal.reset();
        set_local_now(std::nullopt);
    }
    void at(const char* iso) { set_local_now(*parse_iso8601(iso)); }

    std::unique_ptr<PreferenceStore> store = PreferenceStore::in_memory();
    DailyRewardCalendar& cal = daily_rewards();
    std::vector<int> claimed;
};

TEST_F(SdkCalendar, OneClaimPerCalendarDayThroughThePrizesInOrder) {
    EXPECT_TRUE(cal.can_claim());
    EXPECT_EQ(cal.claim(), 1);
    EXPECT_EQ(store->get_int("LastReward"), 1);
    EXPECT_EQ(store->get_string("LastRewardTime"), "2024-05-01T09:00:00");
    EXPECT_EQ(store->unsaved_changes(), 0u);  // saved at once

    at("2024-05-01T23:59:59");
    EXPECT_FALSE(cal.can_claim());
    EXPECT_EQ(cal.claim(), 0);  // refused the same day: the handler is not called again
    EXPECT_EQ(claimed, std::vector<int>{1});

    for (const char* day : {"2024-05-02T00:00:00", "2024-05-09T08:00:00", "2024-05-10T08:00:00"}) {
        at(day);
        EXPECT_GT(cal.claim(), 0) << day;
    }
    EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 1}));  // a missed day keeps the run; after the last, day 1
}

TEST_F(SdkCalendar, DamagedOrFutureClaimTimesAndDebugTime) {
    // A damaged record would otherwise lock the calendar for good: it allows a claim, with a message.
    store->set_string("LastRewardTime", "yesterday-ish");
    log::clear();
    EXPECT_TRUE(cal.can_claim());
    bool warned = false;
    for (const auto& l : log::lines()) warned |= l.find("LastRewardTime") != std::string::npos;
    EXPECT_TRUE(warned);

    // A claim dated after today (the clock was set back) counts as today's.
    store->set_string("LastRewardTime", "2024-05-03T10:00:00");
    EXPECT_FALSE(cal.can_claim());
    at("2024-05-04T00:00:01");
    EXPECT_TRUE(cal.can_claim());

    // DebugTime moves the calendar's clock by whole days.
    EXPECT_EQ(cal.claim(), 1);
    EXPECT_FALSE(cal.can_claim());
    store->set_int("DebugTime", 1);
    EXPECT_TRUE(cal.can_claim());
    EXPECT_EQ(cal.claim(), 2);
    EXPECT_EQ(store->get_string("LastRewardTime"), "2024-05-05T00:00:01");
}

TEST_F(SdkCalendar, NoPrizesOrNoStoreRefusesAndAThrowingHandlerKeepsTheClaim) {
    cal.set_prizes({});
    EXPECT_EQ(cal.next_day(), 0);
    EXPECT_EQ(cal.claim(), 0);
    cal.set_prizes({{1, "Coins", 5, "", ""}});
    cal.set_store(nullptr);  // no app running and none injected
    EXPECT_FALSE(cal.can_claim());
    EXPECT_EQ(cal.claim(), 0);
    cal.set_store(store.get());

    cal.set_claim_handler([](int) { throw std::runtime_error("grant failed"); });
    EXPECT_EQ(cal.claim(), 1);
    EXPECT_FALSE(cal.can_claim());
    EXPECT_EQ(store->get_int("LastReward"), 1);
}

TEST_F(SdkCalendar, ThePrizeListComesFromConfigurationWithBadEntriesNamed) {
    log::clear();
    cal.configure(nlohmann::json::parse(R"([
        {"day": 2, "kind": "Bike", "amount": 3, "picture": "bike3", "label": "A bike"},
        {"day": 1, "kind": "Coins", "amount": 50},
        {"day": 0, "kind": "Coins"},
        {"day": 3, "amount": 1},
        {"day": 4, "kind": "Coins", "amount": "lots"},
        {"day": 2, "kind": "Coins", "amount": 9},
        "day five",
        {"day": 5, "kind": "Coins", "label": 5}
    ])"));
    ASSERT_EQ(cal.prizes().size(), 2u);
    EXPECT_EQ(cal.prizes()[0].day, 1);
    EXPECT_EQ(cal.prize(2)->kind, "Bike");  // the first of a duplicated day is kept
    EXPECT_EQ(cal.prize(2)->picture, "bike3");
    EXPECT_EQ(cal.prize(2)->label, "A bike");
    EXPECT_EQ(cal.prize(7), nullptr);
    std::string all;
    for (const auto& l : log::lines()) (all += l) += "\n";
    for (const char* e : {"daily_rewards/2/day", "daily_rewards/3/kind", "daily_rewards/4/amount", "daily_rewards/6:",
                          "daily_rewards/7/label", "listed twice"})
        EXPECT_NE(all.find(e), std::string::npos) << e << "\n" << all;

    cal.configure(nlohmann::json::object());
    EXPECT_TRUE(cal.prizes().empty());
}

TEST_F(SdkCalendar, TheScreensClaimButtonAndRewardPanel) {
    DailyRewardScreen& s = cal.screen();
    cal.set_claim_handler([&](int day) {
        // What the game's handler does with the panel.
        s.show_reward_panel();
        s.set_reward_picture(cal.prize(day)->picture);
        s.set_reward_text("You got 100 Coins!");
    });
    const glm::vec2 screen{1280, 720};
    EXPECT_FALSE(s.click({640, 360}, screen));  // closed: takes nothing
    s.open();
    DailyRewardLayout l = s.layout(screen);
    ASSERT_EQ(l.tiles.size(), 3u);
    EXPECT_TRUE(l.tiles[0].next);
    EXPECT_EQ(l.tiles[0].caption, "Day 1\n100 Coins");
    EXPECT_EQ(l.tiles[1].caption, "Day 2\nA bike");  // its label, not the bike's number as a count
    EXPECT_EQ(l.tiles[2].caption, "Day 3\nGems");
    EXPECT_TRUE(l.claim_interactable);

    EXPECT_TRUE(s.click({l.claim_button.x + 2, l.claim_button.y + 2}, screen));
    EXPECT_TRUE(s.reward_panel_visible());
    EXPECT_EQ(s.reward_picture(), "coins.png");
    l = s.layout(screen);
    EXPECT_TRUE(l.reward_panel);
    EXPECT_EQ(l.reward_text, "You got 100 Coins!");
    EXPECT_FALSE(l.claim_interactable);
    EXPECT_TRUE(l.tiles[0].claimed);
    EXPECT_EQ(l.claim_text, "Come back tomorrow");

    s.hide_reward_panel();
    EXPECT_EQ(s.press_claim(), 0);  // not interactable: nothing happens
    EXPECT_EQ(store->get_int("LastReward"), 1);
    s.click({l.close_button.x + 1, l.close_button.y + 1}, screen);
    EXPECT_FALSE(s.is_open());
}

}  // namespace
}  // namespace tf
