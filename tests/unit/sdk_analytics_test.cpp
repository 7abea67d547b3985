// The analytics SDK stand-in: the dependency check's continuation, the collection switch, events
// as JSON lines, and the reset of collected data.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/App.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/LocalNotifications.h"

namespace tf {
namespace {

// Logs events through the shared analytics object, then reads the output file back line by line to
// compare it with what the object keeps in memory. The fixture gives each test an empty directory
// and points the output there before anything is logged. Dependency checks advance by frames, not
// seconds. One test leaves the path empty so that a running App decides where the file goes, and
// the last applies the same file checks to scheduled notifications.
std::vector<nlohmann::json> read_lines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    // parse() throws on a line that is not valid JSON, so a damaged file fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class SdkAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        sdk.reset();
        // The test's name in the path keeps tests apart when several run at once as separate
        // processes.
        dir = std::filesystem::temp_directory_path() /
              ("tf-sdk-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files are appended to, so lines left by an interrupted run would upset the line counts.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        sdk.output().set_path(dir / "analytics.jsonl");
    }
    void TearDown() override {
        sdk.reset();
        // The notification test points that object's output into dir as well, so it is reset
        // before the folder goes.
        notifications().reset();
        std::filesystem::remove_all(dir);
    }
    AnalyticsSdk& sdk = analytics();
    std::filesystem::path dir;
};

TEST_F(SdkAnalytics, TheDependencyCheckContinuesAFewFramesLaterWithTheConfiguredStatus) {
    // With check_frames at 3, three frames pass in silence and the fourth delivers the status.
    sdk.configure({{"status", 7}, {"check_frames", 3}});
    std::vector<int> got;
    sdk.check_dependencies([&](int s) { got.push_back(s); });
    EXPECT_TRUE(got.empty());  // never inside the call
    sdk.advance_frame();
    sdk.advance_frame();
    sdk.advance_frame();
    EXPECT_TRUE(got.empty());
    sdk.set_status(0);  // a script's analytics.status reaches a check already running
    sdk.advance_frame();
    EXPECT_EQ(got, std::vector<int>{0});
    // Ten further frames show that the continuation runs once.
    for (int i = 0; i < 10; ++i) sdk.advance_frame();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(sdk.check_pending());
}

TEST_F(SdkAnalytics, EventsWithNoneOneOrManyParametersAreAppendedAsJsonLines) {
    sdk.log_event("LevelStart_Shooting_mode3");
    sdk.log_event("progress", {"percent", 0.4});
    sdk.log_event(AnalyticsSdk::event_level_up,
                  {{AnalyticsSdk::param_level, 5}, {AnalyticsSdk::param_character, "mrspoon"}, {"hit_accuracy", 3.14}});
    sdk.log_event("bad\xff name");  // invalid text must not throw out of a game call

    auto lines = read_lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "LevelStart_Shooting_mode3");
    // An event without parameters has no params key at all, not an empty object.
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_EQ(lines[1]["params"]["percent"], 0.4);
    EXPECT_EQ(lines[2]["params"]["level"], 5);
    EXPECT_EQ(lines[2]["params"]["character"], "mrspoon");
    EXPECT_EQ(lines[2]["params"]["hit_accuracy"], 3.14);
    // Numbering starts at 1, so a 4 here means the event with invalid text was written and took
    // its place in the sequence.
    EXPECT_EQ(lines[3]["seq"], 4);
    EXPECT_EQ(sdk.count("progress"), 1u);
}

TEST_F(SdkAnalytics, CollectionOffKeepsEventsOutOfTheFileAndResetStartsANewInstance) {
    sdk.set_collection_enabled(false);
    sdk.log_event("dropped");
    sdk.set_collection_enabled(true);
    sdk.log_event("kept");
    sdk.reset_analytics_data();
    sdk.log_event("after");

    // Memory holds "dropped", "kept" and "after". The reset neither clears these nor counts as an
    // event, although it writes a line of its own to the file.
    ASSERT_EQ(sdk.events().size(), 3u);  // everything reached the SDK
    EXPECT_FALSE(sdk.events()[0].collected);
    auto lines = read_lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "kept");
    EXPECT_EQ(lines[0]["instance"], 1);
    EXPECT_EQ(lines[1]["reset"], true);
    EXPECT_EQ(lines[2]["event"], "after");
    // The reset moves the instance number from 1 to 2, which lets a reader of the file tell events
    // before it from those after.
    EXPECT_EQ(lines[2]["instance"], 2);
    EXPECT_EQ(sdk.resets(), 1);
}

TEST_F(SdkAnalytics, AnUnwritableFileIsReportedAndTheEventStillArrives) {
    // The fixture creates only dir, so the parent folder of this path does not exist.
    sdk.output().set_path(dir / "missing-folder" / "analytics.jsonl");
    sdk.log_event("still here");
    EXPECT_EQ(sdk.count("still here"), 1u);
}

TEST_F(SdkAnalytics, ARunningAppsEventsGoToItsDataDirectory) {
    // Clears the path set by the fixture; an explicit path would hide the choice made from the
    // app's data directory.
    sdk.output().set_path({});
    {
        AppOptions o;
        o.headless = true;
        o.assets_dir = std::filesystem::path(TRAILFIRE_TEST_FIXTURES) / "sdk";
        o.data_dir = dir / "data";
        // Lives only in this inner block, so the app has been destroyed by the time the next event
        // is logged.
        App app(o);
        std::string error;
        ASSERT_TRUE(app.start(&error)) << error;
        app.frame();
        sdk.log_event("in the app");
    }
    sdk.log_event("after the app");  // no app, no file: kept in memory only
    auto lines = read_lines(dir / "data" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "in the app");
    EXPECT_EQ(sdk.count("after the app"), 1u);
}

TEST_F(SdkAnalytics, NotificationsAreKeptAndAppendedAsJsonLines) {
    LocalNotifications& n = notifications();
    n.output().set_path(dir / "notifications.jsonl");
    // Fixes the clock so that both times in the file are known: 1440 minutes after 22:00 on 28
    // February 2024 is 22:00 on the 29th.
    set_local_now(LocalTime::from_civil(2024, 2, 28, 22, 0));
    int id = n.schedule("Daily Reward", "Come back and Claim Your Daily Reward", local_now().plus_minutes(1440), "2222");
    // Gives the real clock back before the first assertion that can leave the test early; TearDown
    // does not do it.
    set_local_now(std::nullopt);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(n.scheduled().size(), 1u);
    auto lines = read_lines(dir / "notifications.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["title"], "Daily Reward");
    EXPECT_EQ(lines[0]["channel"], "2222");
    EXPECT_EQ(lines[0]["fire_time"], "2024-02-29T22:00:00");  // a leap day
    EXPECT_EQ(lines[0]["scheduled_at"], "2024-02-28T22:00:00");
}

}  // namespace
}  // namespace tf
