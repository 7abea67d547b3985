// App services and the bike's control mapping.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/BikeInput.h"

namespace tf {
namespace {

// Checks the application services, the bike's control mapping and the shipped configuration file.
// Services and controls are shared objects that work on the current engine: quit() raises a flag
// on it, the shake runs down with its frames, and controls() reads its input. The fixture
// therefore makes its engine current before resetting them and clears it again afterwards. The
// address and configuration tests need no engine and stand alone.
class ServicesTest : public EngineFixture {
protected:
    ServicesTest() : EngineFixture("ui") {}
    void SetUp() override {
        set_current_engine(&engine);
        app_services().reset();
        bike_input().reset();
    }
    void TearDown() override {
        app_services().reset();
        bike_input().reset();
        // One test switches logging off; this restores it even when that test fails halfway.
        log::set_enabled(true);
        set_current_engine(nullptr);
    }
};

TEST(WebAddresses, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme is compared without regard to case, and a host must follow it. An empty host, one
    // starting with a dash, and spaces or line breaks are all refused.
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"http://example.org", true},
        {"HTTPS://Example.org", true},
        {"https://user@example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"market://details?id=x", false},
        {"example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://-oProxyCommand=x", false},
        {"https://exa mple.org", false},
        {"https://example.org/\nrm", false},
        {"https://example.org/$(reboot)", true},  // harmless: never reaches a shell
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_openable_url(c.url), c.ok) << c.url;
    // Each part of this address is acceptable, so its length of 3020 characters is what gets it
    // refused.
    EXPECT_FALSE(is_openable_url("https://example.org/" + std::string(3000, 'a')));
}

TEST_F(ServicesTest, OpenUrlRecordsAcceptedAddressesOnlyAndQuitEndsTheFrameLoop) {
    AppServices& app = app_services();
    // Stops the test if launching is on, since the next line would then open a real browser.
    ASSERT_FALSE(app.launch_urls);  // headless: nothing is started
    EXPECT_TRUE(app.open_url("https://example.org/dev"));
    EXPECT_FALSE(app.open_url("file:///etc/passwd"));
    // The refused address leaves no entry; it shows up in the log instead.
    ASSERT_EQ(app.opened_urls().size(), 1u);
    EXPECT_EQ(app.opened_urls()[0], "https://example.org/dev");
    bool refused_logged = false;
    for (const auto& l : log::lines()) refused_logged |= l.find("refused 'file:///etc/passwd'") != std::string::npos;
    EXPECT_TRUE(refused_logged);

    EXPECT_FALSE(engine.quit_requested);
    app.quit();
    EXPECT_TRUE(engine.quit_requested);
}

TEST_F(ServicesTest, VibrationShakesBrieflyAndTheDevFlagAndLogSwitchPassThrough) {
    AppServices& app = app_services();
    engine.run_frame(1.0f / 60.0f);
    app.vibrate();
    EXPECT_EQ(app.vibrations(), 1);
    EXPECT_NEAR(app.shake_remaining(), app.shake_seconds, 1e-6f);
    EXPECT_GT(app.shake_amount(), 0.0f);
    // Kept to show that the shake fades with time and does not hold one strength until it stops.
    float before = app.shake_amount();
    engine.run_frame(0.1f);
    EXPECT_LT(app.shake_amount(), before);
    // Together with the frame above this makes 0.6 s, past the end of the shake. The remaining
    // time must then be exactly 0, not negative.
    for (int i = 0; i < 5; ++i) engine.run_frame(0.1f);
    EXPECT_EQ(app.shake_remaining(), 0.0f);
    EXPECT_EQ(app.shake_amount(), 0.0f);
    // Time scale 0 (a pause panel) does not freeze the shake: it runs on real time.
    engine.time.set_time_scale(0.0f);
    app.vibrate();
    for (int i = 0; i < 5; ++i) engine.run_frame(0.1f);
    EXPECT_EQ(app.shake_remaining(), 0.0f);

    EXPECT_FALSE(app.dev_environment());
    // Changed after the service was first asked, so the second answer shows that the flag is read
    // from the engine each time.
    engine.dev_environment = true;
    EXPECT_TRUE(app.dev_environment());

    app.set_debug_log(false);
    EXPECT_FALSE(log::enabled());
    // Cleared after switching off, so the log is empty unless the hidden message gets through.
    log::clear();
    log::info("hidden");
    EXPECT_TRUE(log::lines().empty());
    app.set_debug_log(true);
    EXPECT_TRUE(app.debug_log());
}

TEST_F(ServicesTest, BikeControlsFromKeysPadAndPushedValues) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        std::vector<std::pair<const char*, float>> axes;
        std::vector<const char*> buttons;
        // The values stand in the order throttle, brake, steer, lean; steering left is negative.
        BikeControls expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}, {0, 0, 0, 0}},
        {"up and right", {"up", "d"}, {}, {}, {1, 0, 1, 0}},
        {"left and right cancel", {"left", "right"}, {}, {}, {0, 0, 0, 0}},
        {"brake and lean", {"s", "lshift"}, {}, {}, {0, 1, 0, 1}},
        {"fire key is not a control", {"q"}, {}, {}, {0, 0, 0, 0}},
        {"stick inside the dead zone", {}, {{"left_x", 0.1f}, {"left_y", -0.1f}}, {}, {0, 0, 0, 0}},
        {"stick and triggers", {}, {{"left_x", -0.6f}, {"left_y", -0.5f}, {"trigger_right", 0.7f}}, {}, {0.7f, 0, -0.6f, 0.5f}},
        {"pad buttons", {}, {}, {"a", "b"}, {1, 1, 0, 0}},
        {"key beats a smaller axis", {"a"}, {{"left_x", 0.4f}}, {}, {0, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        // A new Input for each case, so no key or axis stays held from the one before.
        Input in;
        for (const char* k : c.keys) in.set_key(k, true);
        for (auto [a, v] : c.axes) in.set_axis(a, v);
        for (const char* b : c.buttons) in.set_button(b, true);
        // Input is set first and the frame begun after, the same order as set_key() and
        // run_frame() further down.
        in.begin_frame();
        // Opposite keys add up to 0, and the stick's vertical axis is turned round: left_y at -0.5
        // gives a lean of 0.5. Where a key and an axis disagree the larger magnitude wins, so "a"
        // at -1 beats left_x at 0.4.
        BikeControls got = bike_input().read(in);
        EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle) << c.name;
        EXPECT_FLOAT_EQ(got.brake, c.expected.brake) << c.name;
        EXPECT_FLOAT_EQ(got.steer, c.expected.steer) << c.name;
        EXPECT_FLOAT_EQ(got.lean, c.expected.lean) << c.name;
    }

    // On-screen buttons push values; the engine's devices still count, the larger one wins.
    engine.input.set_key("left", true);
    engine.run_frame(1.0f / 60.0f);
    bike_input().push({0.5f, 0.0f, 0.3f, -2.0f});
    BikeControls c = bike_input().controls();
    // No throttle key is down, so the pushed 0.5 beats the device's 0.
    EXPECT_FLOAT_EQ(c.throttle, 0.5f);
    // Size is compared without the sign: the held key's -1 outweighs the pushed 0.3.
    EXPECT_FLOAT_EQ(c.steer, -1.0f);
    EXPECT_FLOAT_EQ(c.lean, -1.0f);  // pushed values are clamped too
}

// The build configuration the game ships with: the identifiers the services need, and no secrets.
TEST(BuildConfiguration, HoldsTestIdentifiersStorePagesChannelAndPrizes) {
    std::ifstream in(TRAILFIRE_ASSETS_DIR "/config.json");
    ASSERT_TRUE(in.good());
    nlohmann::json c = nlohmann::json::parse(in);
    for (const char* unit : {"interstitial", "interstitial_cp", "rewarded", "banner", "banner_rect"}) {
        // A missing key reads as null here and fails this check, which has to come first because
        // get<std::string>() throws on anything but text.
        ASSERT_TRUE(c["ad_units"][unit].is_string()) << unit;
        EXPECT_NE(c["ad_units"][unit].get<std::string>().find("test"), std::string::npos) << unit << " must be a test identifier";
    }
    for (const char* page : {"app", "developer"}) {
        ASSERT_TRUE(c["store_pages"][page].is_string()) << page;
        // Uses the same rule as the address test above, so a page that could not be opened is
        // caught here.
        EXPECT_TRUE(is_openable_url(c["store_pages"][page].get<std::string>())) << page;
    }
    EXPECT_EQ(c["notification_channel"], "2222");
    ASSERT_TRUE(c["daily_rewards"].is_array());
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(c["daily_rewards"].empty());
    for (const auto& p : c["daily_rewards"]) {
        EXPECT_TRUE(p["day"].is_number_integer());
        EXPECT_TRUE(p["kind"].is_string());
        EXPECT_TRUE(p["amount"].is_number_integer());
    }
    // A std::function because the lambda calls itself for nested objects; at carries the path so
    // far, so a failure names the full key.
    std::function<void(const nlohmann::json&, const std::string&)> no_secrets = [&](const nlohmann::json& j, const std::string& at) {
        if (!j.is_object()) return;
        for (const auto& [k, v] : j.items()) {
            std::string lower;
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // char values.
            for (char ch : k) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Looks for the word anywhere in the lowered key, so a key such as "Ad_Token_Id" would
            // fail on "token".
            for (const char* bad : {"secret", "password", "token", "api_key", "apikey", "private"})
                EXPECT_EQ(lower.find(bad), std::string::npos) << at << "/" << k;
            no_secrets(v, at + "/" + k);
        }
    };
    no_secrets(c, "");
}

}  // namespace
}  // namespace tf
