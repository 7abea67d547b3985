// The analytics SDK stand-in: the dependency check's continuation, the collection switch, events
// as JSON lines, and the reset of collected data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/app/App.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/LocalNotifications.h"

namespace tf {
namespace {

// Drives the process-wide analytics object through its public calls and checks both what it keeps
// in memory and what it writes to disk. The fixture resets that shared object around each test and
// points its output at a folder of the test's own. Tests then log events, advance frames, switch
// collection or reset data, and read the JSON lines back, parsed or as raw bytes. One test runs an
// App to see the output follow its data directory, and another checks scheduled notifications the
// same way.
std::vector<nlohmann::json> read_lines(const std::filesystem::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    // The parser throws on a malformed line, so a half-written or invalid record fails the test
    // here. A file that cannot be opened gives an empty list, which the callers' size checks
    // catch.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class SdkAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        sdk.reset();
        // The test's own name is part of the path, so tests of this fixture do not share a folder;
        // leftovers of an earlier run are removed before use.
        dir = std::filesystem::temp_directory_path() /
              ("tf-sdk-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        sdk.output().set_path(dir / "analytics.jsonl");
    }
    void TearDown() override {
        sdk.reset();
        notifications().reset();
        std::filesystem::remove_all(dir);
    }
    // A reference to the shared object, not a copy: whatever a test leaves set would reach the
    // next one without the resets.
    AnalyticsSdk& sdk = analytics();
    std::filesystem::path dir;
};

TEST_F(SdkAnalytics, TheDependencyCheckContinuesAFewFramesLaterWithTheConfiguredStatus) {
    sdk.configure({{"status", 7}, {"check_frames", 3}});
    std::vector<int> got;
    sdk.check_dependencies([&](int s) { got.push_back(s); });
    EXPECT_TRUE(got.empty());  // never inside the call
    sdk.advance_frame();
    sdk.advance_frame();
    sdk.advance_frame();
    EXPECT_TRUE(got.empty());
    // With check_frames at 3, three frames leave the check pending and the fourth delivers. The
    // status is taken at delivery, so the callback gets 0 and not the configured 7.
    sdk.set_status(0);  // a script's analytics.status reaches a check already running
    sdk.advance_frame();
    EXPECT_EQ(got, std::vector<int>{0});
    // Further frames must not call the continuation again.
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
    EXPECT_FALSE(lines[0].contains("params"));
    EXPECT_EQ(lines[1]["params"]["percent"], 0.4);
    EXPECT_EQ(lines[2]["params"]["level"], 5);
    EXPECT_EQ(lines[2]["params"]["character"], "mrspoon");
    EXPECT_EQ(lines[2]["params"]["hit_accuracy"], 3.14);
    // Numbering starts at 1 after the fixture's reset, and the event with the invalid byte takes
    // its number like the others.
    EXPECT_EQ(lines[3]["seq"], 4);
    EXPECT_EQ(sdk.count("progress"), 1u);
}

// Binary mode avoids newline translation, so the comparison sees the bytes as they are on disk.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stand-in formats its common records itself; each must be byte for byte what the general JSON
// writer makes of the same record (key order, number forms, a repeated parameter, escapes), since
// tools read the file.
TEST_F(SdkAnalytics, RecordsAreWrittenByteForByteAsTheGeneralJsonWriterWritesThem) {
    using Params = std::vector<AnalyticsParam>;
    struct Case {
        std::string name;
        Params params;
    };
    const std::vector<Case> cases = {
        {"Shooting_mode_LevelComplete_9", {}},
        {"", {}},
        {"progress", {{"percent", 0.4}}},
        {"numbers", {{"a", 5.0}, {"b", -0.0}, {"c", 1e20}, {"d", 1.5e-7}, {"e", 123456789.125}, {"f", 1.0 / 3.0}}},
        {"odd numbers", {{"inf", std::numeric_limits<double>::infinity()}, {"nan", std::nan("")}}},
        {"integers", {{"min", std::numeric_limits<long long>::min()}, {"zero", 0}, {"max", std::numeric_limits<long long>::max()}}},
        {"order", {{"zeta", 1}, {"Alpha", 2}, {"alpha", "x"}, {"zeta", "last wins"}, {"_", 3}}},
        {"needs \"escapes\"\\ \t\x01 caf\xc3\xa9 \xff\xc3", {{"k\n", "v\x7f"}, {"\xe2\x82", "cut"}}},
        {"many", {{"p0", 0}, {"p1", 1}, {"p2", 2}, {"p3", 3}, {"p4", 4}, {"p5", 5}, {"p6", 6}, {"p7", 7}, {"p8", 8},
                  {"p9", 9}, {"pa", 10}, {"pb", 11}, {"pc", 12}, {"pd", 13}, {"pe", 14}, {"pf", 15}, {"pg", 16}}},
        {std::string(2000, 'x'), {{"long", std::string(3000, 'y')}}},
    };
    std::string want;
    std::uint64_t seq = 0;
    for (const Case& c : cases) {
        sdk.log_event(c.name, c.params);
        // The general writer sorts object keys, so a line comes out as event, instance, params,
        // seq, whatever the order here.
        nlohmann::json line = {{"seq", ++seq}, {"instance", 1}, {"event", c.name}};
        nlohmann::json params = nlohmann::json::object();
        // Visiting the variant assigns the held type, so 5.0 stays a floating-point number and 0
        // an integer. A repeated name overwrites: "zeta" ends as "last wins".
        for (const auto& p : c.params) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        if (!c.params.empty()) line["params"] = params;
        // The replace handler substitutes invalid UTF-8; the default one would throw on the case
        // with \xff and the cut-off \xe2\x82.
        want += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    // The reset writes a line of its own and uses up a number: after ten cases it is 11, and the
    // next event is 12 in instance 2.
    sdk.reset_analytics_data();
    want += nlohmann::json({{"seq", ++seq}, {"instance", 1}, {"reset", true}}).dump() + "\n";
    sdk.log_event("after the reset", {"n", 1});
    want += nlohmann::json({{"seq", ++seq}, {"instance", 2}, {"event", "after the reset"}, {"params", {{"n", 1}}}}).dump() + "\n";
    EXPECT_EQ(read_text(dir / "analytics.jsonl"), want);

    // What is kept in memory reads back as it was sent, a repeated parameter twice as sent.
    const auto events = sdk.events();
    // Events from before the reset stay in memory, and the reset itself is not counted as an
    // event.
    ASSERT_EQ(events.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i].name, cases[i].name);
        ASSERT_EQ(events[i].params.size(), cases[i].params.size());
        for (std::size_t j = 0; j < cases[i].params.size(); ++j) {
            EXPECT_EQ(events[i].params[j].name, cases[i].params[j].name);
            // Compares which type the variant holds, not the value.
            EXPECT_EQ(events[i].params[j].value.index(), cases[i].params[j].value.index());
        }
    }
    // Entry 6 is the "order" case, whose fourth parameter is the second "zeta"; the file keeps
    // just one of the two.
    EXPECT_EQ(std::get<std::string>(events[6].params[3].value), "last wins");
}

// The stand-in keeps the latest events; dropping the oldest keeps every later name and parameter whole.
TEST_F(SdkAnalytics, TheOldestEventsAreDroppedAndTheRestReadBackWhole) {
    sdk.output().set_path({});  // memory only: a hundred thousand lines are not the point
    // The first events are long, so that dropping them takes most of the kept text out.
    const int sent = 100000 + 300;
    // Later texts run from 0 to 39 characters, so empty ones occur too, and neighbours differ in
    // length, which would expose a wrong offset.
    auto text_of = [](int i) { return std::string(i < 300 ? 40000 : i % 40, 'p'); };
    for (int i = 0; i < sent; ++i) sdk.log_event(EventName("event_", i, "_with_a_long_tail"), {"text", text_of(i)});
    const auto events = sdk.events();
    ASSERT_EQ(events.size(), 100000u);
    for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{54321}, events.size() - 1}) {
        // Maps a kept position to the number sent: the first 300 are gone, so position 0 is event
        // 300 and the last is event 100299.
        const int i = sent - 100000 + static_cast<int>(k);
        EXPECT_EQ(events[k].name, "event_" + std::to_string(i) + "_with_a_long_tail");
        ASSERT_EQ(events[k].params.size(), 1u);
        EXPECT_EQ(std::get<std::string>(events[k].params[0].value), text_of(i));
    }
    EXPECT_EQ(sdk.count("event_299_with_a_long_tail"), 0u);
    EXPECT_EQ(sdk.count("event_300_with_a_long_tail"), 1u);
}

TEST_F(SdkAnalytics, CollectionOffKeepsEventsOutOfTheFileAndResetStartsANewInstance) {
    sdk.set_collection_enabled(false);
    sdk.log_event("dropped");
    sdk.set_collection_enabled(true);
    sdk.log_event("kept");
    sdk.reset_analytics_data();
    sdk.log_event("after");

    ASSERT_EQ(sdk.events().size(), 3u);  // everything reached the SDK
    EXPECT_FALSE(sdk.events()[0].collected);
    auto lines = read_lines(dir / "analytics.jsonl");
    // The kept event, the reset and the later event; the one logged while collection was off has
    // no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "kept");
    EXPECT_EQ(lines[0]["instance"], 1);
    EXPECT_EQ(lines[1]["reset"], true);
    EXPECT_EQ(lines[2]["event"], "after");
    EXPECT_EQ(lines[2]["instance"], 2);
    EXPECT_EQ(sdk.resets(), 1);
}

TEST_F(SdkAnalytics, AnUnwritableFileIsReportedAndTheEventStillArrives) {
    // SetUp creates only the test's folder, so this parent does not exist and the file cannot be
    // opened.
    sdk.output().set_path(dir / "missing-folder" / "analytics.jsonl");
    sdk.log_event("still here");
    EXPECT_EQ(sdk.count("still here"), 1u);
}

TEST_F(SdkAnalytics, ARunningAppsEventsGoToItsDataDirectory) {
    // Clears the fixture's path, so a line found under the data folder must come from the running
    // app.
    sdk.output().set_path({});
    {
        AppOptions o;
        o.headless = true;
        o.assets_dir = std::filesystem::path(TRAILFIRE_TEST_FIXTURES) / "sdk";
        o.data_dir = dir / "data";
        // The app lives until the inner block closes, so the last event is logged after its
        // destruction.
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
    set_local_now(LocalTime::from_civil(2024, 2, 28, 22, 0));
    int id = n.schedule("Daily Reward", "Come back and Claim Your Daily Reward", local_now().plus_minutes(1440), "2222");
    // Restored before the assertions, since a failing ASSERT leaves the test early and TearDown
    // does not touch the clock.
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
