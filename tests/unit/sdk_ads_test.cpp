// The advertising SDK stand-in: initialisation, fill and latency, full-screen ads and their
// notifications, banners and the on-screen overlay, records, and safety against handlers that
// destroy, reload or throw.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdk/AdvertisingSdk.h"

namespace tf {
namespace {

// Drives the shared advertising object through simulated time and checks what handlers receive,
// what the overlay draws and what the call record holds. A test creates an ad, attaches handlers
// and calls load(), but nothing is delivered until run() or advance() moves time past the latency.
// After that show() puts a full-screen ad up, and a click, a timer or finish_rewarded() ends it.
// Settings have to be in place before the calls they affect, and the reset around every test stops
// ads, settings and records leaking into the next.
constexpr glm::vec2 screen{1280, 720};

class SdkAds : public ::testing::Test {
protected:
    void SetUp() override {
        sdk.reset();
        // Half a second is 30 steps of 1/60 s, so run(0.5) is just enough for a load to finish,
        // and run(0.4), 24 steps, is not.
        sdk.settings().load_latency = 0.5;
        // A unit listed here makes create_interstitial() return an ad of kind cp; other units give
        // kind interstitial.
        sdk.settings().cp_units = {"unit-cp"};
    }
    void TearDown() override { sdk.reset(); }
    // Runs frames of 1/60 s, as the engine module does.
    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just
        // under a whole number does not lose a step: run(2.1) makes 126 steps.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) sdk.advance(1.0 / 60);
    }
    AdvertisingSdk& sdk = ads();
};

TEST_F(SdkAds, InitialisationCompletesAfterItsDelayOncePerCall) {
    sdk.settings().init_delay = 0.5;
    int done = 0;
    sdk.initialise([&](const AdInitStatus&) { ++done; });
    // A second call before completion does not replace the first: both callbacks wait and both run
    // at the same completion.
    sdk.initialise([&](const AdInitStatus&) { ++done; });
    run(0.4);
    EXPECT_FALSE(sdk.initialised());
    EXPECT_EQ(done, 0);
    run(0.2);
    EXPECT_TRUE(sdk.initialised());
    EXPECT_EQ(done, 2);
    // Five more seconds show that the callbacks were dropped once called.
    run(5);
    EXPECT_EQ(done, 2);

    // A callback that starts another initialisation at zero delay completes it on the next step.
    sdk.reset();
    sdk.settings().init_delay = 0;
    int again = 0;
    // Declared as std::function because the lambda has to name itself to pass itself on. It holds
    // references to locals, so it must outlive the steps that call it.
    std::function<void(const AdInitStatus&)> restart = [&](const AdInitStatus&) {
        if (++again < 3) sdk.initialise(restart);
    };
    sdk.initialise(restart);
    sdk.advance(0.01);
    // One step runs one callback: the initialisation started inside it waits for the next
    // advance(), so a zero delay cannot loop within a step.
    EXPECT_EQ(again, 1);
    sdk.advance(0.01);
    EXPECT_EQ(again, 2);

    // A negative delay waits for an explicit completion (scripts' ads.initialised).
    sdk.reset();
    sdk.settings().init_delay = -1;
    sdk.initialise([&](const AdInitStatus&) { ++done; });
    run(60);
    EXPECT_FALSE(sdk.initialised());
    EXPECT_TRUE(sdk.initialisation_pending());
    sdk.complete_initialisation();
    EXPECT_TRUE(sdk.initialised());
    // done is a local that the resets do not touch: 2 from the first part plus 1 here.
    EXPECT_EQ(done, 3);
}

TEST_F(SdkAds, LoadsSucceedOrFailByTheFillOfTheirKindAfterTheLatency) {
    struct Case {
        AdFill kind;
        bool fill;
    };
    for (Case c : {Case{AdFill::interstitial, true}, Case{AdFill::interstitial, false}, Case{AdFill::cp, true},
                   Case{AdFill::cp, false}, Case{AdFill::rewarded, true}, Case{AdFill::rewarded, false},
                   Case{AdFill::banner, true}, Case{AdFill::banner, false}}) {
        SCOPED_TRACE(std::string(ad_fill_name(c.kind)) + (c.fill ? " filled" : " unfilled"));
        sdk.reset();
        // Set again after the reset, so that "unit-cp" is classed as cp in every case.
        sdk.settings().cp_units = {"unit-cp"};
        // Every kind first gets the opposite answer and then the tested kind gets its own, so a
        // load that consulted another kind's fill would give the wrong result.
        for (int k = 0; k < ad_fill_kinds; ++k) sdk.settings().set_fill(static_cast<AdFill>(k), !c.fill);
        sdk.settings().set_fill(c.kind, c.fill);
        std::shared_ptr<Ad> ad;
        switch (c.kind) {
            case AdFill::interstitial: ad = sdk.create_interstitial("unit-i"); break;
            case AdFill::cp: ad = sdk.create_interstitial("unit-cp"); break;
            case AdFill::rewarded: ad = sdk.create_rewarded("unit-r"); break;
            case AdFill::banner: ad = sdk.create_banner("unit-b", AdSize::banner, ad_position::top); break;
        }
        EXPECT_EQ(ad->fill_kind(), c.kind);
        int loaded = 0, failed = 0;
        ad->loaded.add([&] { ++loaded; });
        ad->failed_to_load.add([&] { ++failed; });
        ad->load(AdRequest::with_extra("npa", "0"));
        run(0.4);
        // At 0.4 s even a filled ad must not be ready; the next check, at 0.6 s, lies past the
        // latency.
        EXPECT_FALSE(ad->is_loaded());
        run(0.2);
        EXPECT_EQ(ad->is_loaded(), c.fill);
        EXPECT_EQ(loaded, c.fill ? 1 : 0);
        EXPECT_EQ(failed, c.fill ? 0 : 1);
    }
}

TEST_F(SdkAds, EveryCallIsRecordedWithItsArguments) {
    auto b = sdk.create_banner("unit-rect", AdSize::medium_rectangle, ad_position::bottom_right);
    b->load(AdRequest::with_extra("npa", "1"));
    auto i = sdk.create_interstitial("unit-cp");
    i->load(AdRequest::with_extra("npa", "0"));
    // The answer is ignored here; the call is made for the record it leaves.
    i->is_loaded();

    const AdCall* create = sdk.last("CreateBanner");
    // last() returns a pointer, so the test stops here if the call was not recorded, before the
    // lines below dereference it.
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->unit, "unit-rect");
    EXPECT_EQ(create->position, 5);
    EXPECT_EQ(create->size, "medium_rectangle");
    EXPECT_EQ(sdk.last("LoadBanner")->extra, "npa=1");
    EXPECT_EQ(sdk.last("LoadInterstitial")->extra, "npa=0");
    EXPECT_EQ(sdk.last("LoadInterstitial")->kind, "cp");
    // For this query ok holds the answer given: false, since no time has passed since the load.
    EXPECT_FALSE(sdk.last("IsInterstitialLoaded")->ok);
    // The second argument of count() matches a kind or a unit, so "cp" and "unit-cp" both find the
    // one load, while "interstitial" finds none because the load was recorded under kind cp.
    EXPECT_EQ(sdk.count("LoadInterstitial", "cp"), 1u);
    EXPECT_EQ(sdk.count("LoadInterstitial", "unit-cp"), 1u);
    EXPECT_EQ(sdk.count("LoadInterstitial", "interstitial"), 0u);
}

TEST_F(SdkAds, AnInterstitialShowsFullScreenUntilItsCloseButtonAndPlaysOnce) {
    sdk.settings().interstitial_close_after = 0;  // waits for the button
    auto ad = sdk.create_interstitial("unit-i");
    int closed = 0;
    ad->closed.add([&] { ++closed; });

    ad->show();  // not loaded: refused, nothing on screen
    EXPECT_FALSE(sdk.last("ShowInterstitial")->ok);
    EXPECT_EQ(sdk.showing(), nullptr);

    ad->load({});
    run(0.5);
    ad->show();
    EXPECT_EQ(sdk.showing(), ad.get());
    EXPECT_FALSE(ad->is_loaded());  // used up by the show
    // The panels are a copy of this moment, so the close button's rectangle can still be read from
    // them after later clicks.
    auto panels = sdk.overlay(screen);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].kind, AdPanel::Kind::interstitial);
    EXPECT_EQ(panels[0].label, "TEST AD");
    EXPECT_EQ(panels[0].rect.w, screen.x);
    ASSERT_TRUE(panels[0].closable);
    EXPECT_TRUE(sdk.blocks_input());

    // Thirty seconds without a close show that a close_after of 0 means no timer, not an immediate
    // close.
    run(30);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(sdk.click({10, 400}, screen));  // taken, but not the close button
    EXPECT_EQ(closed, 0);
    const OverlayRect& x = panels[0].close_button;
    EXPECT_TRUE(sdk.click({x.x + x.w / 2, x.y + x.h / 2}, screen));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sdk.showing(), nullptr);
    EXPECT_TRUE(sdk.overlay(screen).empty());
    // The same point was taken while the ad was up; with nothing on screen the click is left for
    // the game.
    EXPECT_FALSE(sdk.click({10, 400}, screen));

    ad->show();  // shown once already
    EXPECT_FALSE(sdk.last("ShowInterstitial")->ok);
}

TEST_F(SdkAds, AnInterstitialClosesByItselfWhenSoConfiguredAndOnlyOneFullScreenAdShowsAtATime) {
    sdk.settings().interstitial_close_after = 2;
    auto a = sdk.create_interstitial("unit-i");
    auto b = sdk.create_interstitial("unit-cp");
    a->load({});
    b->load({});
    run(0.5);
    a->show();
    // b is loaded, so the refusal can only come from a being on screen. A refused show does not
    // use b up.
    b->show();
    EXPECT_FALSE(sdk.last("ShowInterstitial")->ok);
    EXPECT_EQ(sdk.showing(), a.get());
    EXPECT_TRUE(b->is_loaded());
    // 126 steps pass the 2 s limit, and the ad closes with no click.
    run(2.1);
    EXPECT_EQ(sdk.showing(), nullptr);
    EXPECT_EQ(sdk.count("InterstitialClosed"), 1u);
}

TEST_F(SdkAds, ARewardedVideoEndsWithTheRewardWhenWatchedAndWithoutItWhenSkipped) {
    sdk.settings().rewarded_seconds = 4;
    struct Case {
        const char* how;
        bool expect_reward;
    };
    for (Case c : {Case{"watched", true}, Case{"skipped", false}, Case{"closed early", false},
                   Case{"finished now", true}, Case{"cut short now", false}}) {
        SCOPED_TRACE(c.how);
        std::string how = c.how;
        // Only the "skipped" case turns watching off; the other four start as a normal viewing and
        // differ in how they end.
        sdk.settings().watch_rewarded = how != "skipped";
        auto ad = sdk.create_rewarded("unit-r");
        std::vector<std::string> seen;
        // Both handlers append to one list, so the comparison below also checks that the reward
        // comes before the close.
        ad->earned_reward.add([&](const AdReward& r) { seen.push_back("reward " + std::to_string(r.amount)); });
        ad->closed.add([&] { seen.push_back("closed"); });
        ad->load({});
        run(0.5);
        ad->show();
        run(1);
        auto panels = sdk.overlay(screen);
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].kind, AdPanel::Kind::rewarded);
        // One of the 4 seconds has been played, which leaves 3; the tolerance allows for about
        // three steps of drift.
        EXPECT_NEAR(panels[0].countdown, 3.0f, 0.05f);
        if (how == "closed early") {
            const OverlayRect& x = panels[0].close_button;
            sdk.click({x.x + 1, x.y + 1}, screen);
        } else if (how == "finished now") {
            sdk.finish_rewarded(true);
        } else if (how == "cut short now") {
            sdk.finish_rewarded(false);
        }
        // Longer than the 3 s left, so the cases without an intervention end by themselves, and
        // the ones ended early get the chance to show a wrong second notification.
        run(5);
        std::vector<std::string> want = c.expect_reward ? std::vector<std::string>{"reward 1", "closed"}
                                                        : std::vector<std::string>{"closed"};
        EXPECT_EQ(seen, want);
        // The sdk is not reset between cases, so an ad left on screen would make the next case's
        // show() be refused.
        EXPECT_EQ(sdk.showing(), nullptr);
    }
}

TEST_F(SdkAds, HandlersMayUnsubscribeDestroyAndReloadInsideANotification) {
    sdk.settings().interstitial_close_after = 1;
    auto ad = sdk.create_interstitial("unit-i");
    std::shared_ptr<InterstitialAd> next;
    int removed_calls = 0, thrower_ran = 0;
    auto removed = ad->closed.add([&] { ++removed_calls; });
    EXPECT_TRUE(ad->closed.remove(removed));
    ad->closed.add([&] {
        ++thrower_ran;
        throw std::runtime_error("game handler fault");
    });
    // Added after the throwing handler, so a new ad in next proves that an exception does not stop
    // the handlers behind it.
    ad->closed.add([&] {
        // What the game's close handler does: destroy the closed ad, load a fresh one.
        ad->destroy();
        // Drops the test's own pointer to the ad while that ad's closed handlers are still
        // running, which the notification has to survive.
        ad.reset();
        next = sdk.create_interstitial("unit-i");
        next->load({});
    });
    ad->load({});
    run(0.5);
    ad->show();
    run(1.1);
    EXPECT_EQ(removed_calls, 0);
    EXPECT_EQ(thrower_ran, 1);
    // Checked before the ad is used below: next stays null if the last handler never ran.
    ASSERT_NE(next, nullptr);
    run(0.5);
    EXPECT_TRUE(next->is_loaded());
}

TEST_F(SdkAds, AZeroLatencyRetryFromAFailureHandlerWaitsForTheNextStep) {
    sdk.settings().load_latency = 0;
    sdk.settings().set_fill(AdFill::rewarded, false);
    auto ad = sdk.create_rewarded("unit-r");
    int failures = 0;
    // Retries from inside the failure. Were the retry finished in the same step, a zero latency
    // would fail and retry without end; instead each step delivers one failure.
    ad->failed_to_load.add([&] {
        ++failures;
        ad->load({});
    });
    ad->load({});
    sdk.advance(1.0 / 60);
    EXPECT_EQ(failures, 1);
    sdk.advance(1.0 / 60);
    EXPECT_EQ(failures, 2);
}

TEST_F(SdkAds, BannersShowAtTheirPositionOnceLoadedUntilHiddenOrDestroyed) {
    auto top = sdk.create_banner("unit-top", AdSize::smart_banner, ad_position::top);
    auto corner = sdk.create_banner("unit-rect", AdSize::medium_rectangle, ad_position::bottom_right);
    top->load({});
    corner->load({});
    top->show();
    corner->show();
    EXPECT_TRUE(sdk.overlay(screen).empty());  // shown, but not loaded yet
    run(0.5);
    auto panels = sdk.overlay(screen);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].unit, "unit-top");
    EXPECT_EQ(panels[0].rect.x, 0);
    EXPECT_EQ(panels[0].rect.y, 0);
    EXPECT_EQ(panels[0].rect.w, screen.x);  // a smart banner spans the width
    EXPECT_EQ(panels[0].label, "TEST AD");
    const OverlayRect& r = panels[1].rect;
    EXPECT_FLOAT_EQ(r.x + r.w, screen.x);
    EXPECT_FLOAT_EQ(r.y + r.h, screen.y);
    // Compares the proportions of a 300 by 250 banner, 1.2, not its size in pixels, so the test
    // holds at whatever scale it is drawn.
    EXPECT_FLOAT_EQ(r.w / r.h, 300.0f / 250.0f);
    EXPECT_FALSE(sdk.blocks_input());

    corner->hide();
    EXPECT_EQ(sdk.overlay(screen).size(), 1u);
    top->destroy();
    EXPECT_TRUE(sdk.overlay(screen).empty());
    // Hiding keeps a banner in the list and destroying removes it, so the one left is the hidden
    // corner banner.
    EXPECT_EQ(sdk.banners().size(), 1u);

    // An unknown position code is recorded as refused and drawn at the top rather than lost.
    auto odd = sdk.create_banner("unit-odd", AdSize::banner, 9);
    EXPECT_FALSE(sdk.last("CreateBanner")->ok);
    odd->load({});
    odd->show();
    run(0.5);
    // corner is still hidden and top destroyed, so the single panel is odd's.
    ASSERT_EQ(sdk.overlay(screen).size(), 1u);
    EXPECT_EQ(sdk.overlay(screen)[0].rect.y, 0);
}

TEST_F(SdkAds, AdsFromBeforeAResetIgnoreEveryCall) {
    auto old = sdk.create_rewarded("unit-r");
    old->load({});
    sdk.reset();
    old->load({});
    old->show();
    old->destroy();
    EXPECT_FALSE(old->is_loaded());
    // Calls on an ad from before the reset leave no record at all, not even a refused one.
    EXPECT_TRUE(sdk.calls().empty());
    // Twice the fixture's latency, so the load pending at the reset would have arrived by now.
    run(1);
    EXPECT_EQ(sdk.showing(), nullptr);
}

TEST_F(SdkAds, ConfigurationAppliesGoodValuesAndNamesBadOnes) {
    // Empties the log, so the messages searched below come from this configure() call.
    log::clear();
    sdk.configure(nlohmann::json::parse(R"({
        "fill": {"rewarded": false, "banner": "no", "video": true},
        "load_latency": 2, "init_delay": "soon", "watch_rewarded": false,
        "cp_units": ["x", 3], "colour": 1 })"));
    const AdSettings& s = sdk.settings();
    EXPECT_FALSE(s.fills(AdFill::rewarded));
    EXPECT_TRUE(s.fills(AdFill::banner));
    EXPECT_EQ(s.load_latency, 2);
    // "soon" is rejected and the delay keeps the value it had after the reset.
    EXPECT_EQ(s.init_delay, 0.5);
    EXPECT_FALSE(s.watch_rewarded);
    // The number is dropped and the good entry kept; the list replaces the fixture's "unit-cp" and
    // does not add to it.
    EXPECT_EQ(s.cp_units, std::vector<std::string>{"x"});
    std::string all;
    // Joins the log into one text, so each expected message can be found whatever its order or
    // line prefix.
    for (const auto& l : log::lines()) (all += l) += "\n";
    for (const char* expected : {"sdk/ads/fill/banner: expected true or false", "sdk/ads/fill/video: unknown kind",
                                 "sdk/ads/init_delay: expected a number", "sdk/ads/cp_units/1: expected text",
                                 "sdk/ads/colour: unknown setting"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

}  // namespace
}  // namespace tf
