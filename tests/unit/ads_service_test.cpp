// The ad service's rules, on the advertising SDK stand-in: registration, loads and reloads, the
// rewarded video's completion action, banner positions, the consent extra and ad removal.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/AdsManagerWrapper.h"
#include "foundation/FbAnalytics.h"
#include "foundation/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/app/App.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace tf {
namespace {

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service is reached through a static, which outlives any one App, so statics are
        // reset both before the start and after the App has gone.
        reset_statics();
        // The process id and test name keep test processes running side by side out of each
        // other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("tf-ads-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        AppOptions o;
        o.headless = true;
        o.data_dir = dir_;
        o.scene = "Loading";
        app_ = std::make_unique<App>(o);
        std::string why;
        ASSERT_TRUE(app_->start(&why)) << why;
        // The scene needs a few frames before the service's instance can be expected to exist.
        run(0.1);
        ASSERT_TRUE(AdsManagerWrapper::Instance.exists());
    }
    void TearDown() override {
        // The App goes first, while its data folder is still there.
        app_.reset();
        reset_statics();
        std::filesystem::remove_all(dir_);
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.1 s gives 6 frames, and a product just
        // under 6 is not cut to 5.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app_->frame();
    }
    AdsManagerWrapper& service() { return *AdsManagerWrapper::Instance; }
    // Initialised, with the three full-screen ads loaded.
    void ready(bool consent = true) {
        service().initialize(consent);
        // Initialisation has to finish before the loads start, so the two waits add up; the last
        // 0.1 s is a margin.
        run(ads().settings().init_delay + ads().settings().load_latency + 0.1);
        ASSERT_TRUE(service().InitSucceded);
    }

    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
};

TEST_F(AdServiceTest, SecondServiceDestroysItselfAndTheFirstKeepsItsAds) {
    ready();
    auto loaded = service().interstitial;
    SceneObject* second = app_->engine().create_object("Second ad service");
    second->add_component<AdsManagerWrapper>();
    // The raw pointer dangles once the object is destroyed, so the check after the frames has to
    // go through a Ref taken beforehand.
    Ref<SceneObject> second_ref = second;
    run(0.05);
    EXPECT_FALSE(second_ref.exists());
    // The same handle as before shows that the second service did not put an ad of its own in its
    // place.
    EXPECT_EQ(service().interstitial, loaded);
    EXPECT_TRUE(service().IsRewardedVideoAvailable());
    // It survives scene loads.
    app_->engine().load_scene("Main Manue");
    run(0.1);
    EXPECT_TRUE(AdsManagerWrapper::Instance.exists());
    EXPECT_TRUE(service().InitSucceded);
}

TEST_F(AdServiceTest, RequestsBeforeInitialisationAreIgnored) {
    int granted = 0;
    service().ShowRewardedVideo([&] { ++granted; });
    service().ShowBanner(0, AdSize::smart_banner);
    service().ShowInterstitial();
    EXPECT_FALSE(service().IsInterstitialAvailable());
    // Beyond showing nothing, an early request must not even create an ad.
    EXPECT_EQ(ads().count("CreateInterstitial"), 0u);
    EXPECT_TRUE(ads().banners().empty());
    EXPECT_EQ(granted, 0);
}

TEST_F(AdServiceTest, RewardedVideoRunsTheActionOnlyOnTheReward) {
    struct Case {
        const char* name;
        bool fill;
        bool watch;
        int expected_grants;
    };
    const Case cases[] = {{"not loaded", false, true, 0}, {"closed before the reward", true, false, 0}, {"watched", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill is set before any request of this case, since it decides how the loads end.
        ads().settings().set_fill(AdFill::rewarded, c.fill);
        ads().settings().watch_rewarded = c.watch;
        service().LoadRewarded();
        // Only the first case gets here uninitialised; ready() then makes the loads. Later cases
        // rely on the LoadRewarded call above.
        if (!service().InitSucceded) ready();
        run(ads().settings().load_latency + 0.1);
        EXPECT_EQ(service().IsRewardedVideoAvailable(), c.fill);
        // Counted once the loads have settled, so the one extra load expected below is the reload
        // on closing.
        std::size_t loads = ads().count("LoadRewarded");
        int granted = 0;
        service().ShowRewardedVideo([&] { ++granted; });
        run(ads().settings().rewarded_seconds + 0.5);
        EXPECT_EQ(granted, c.expected_grants);
        if (c.fill) EXPECT_EQ(ads().count("LoadRewarded"), loads + 1) << "a closed video is replaced by a new load";
        else EXPECT_FALSE(static_cast<bool>(service().RewardHandle));
    }
}

TEST_F(AdServiceTest, ShowingTheSameVideoTwiceGrantsOneReward) {
    ready();
    int first = 0, second = 0;
    service().ShowRewardedVideo([&] { ++first; });
    service().ShowRewardedVideo([&] { ++second; });
    run(ads().settings().rewarded_seconds + 0.5);
    // The sum leaves open which of the two actions runs; the rule is only that a single reward is
    // never paid twice.
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(ads().count("RewardEarned"), 1u);
}

TEST_F(AdServiceTest, BannersOnlyAtTopAndBottomRightAndOneAtATime) {
    ready();
    struct Case {
        int position;
        const char* unit;  // nullptr: no banner
    };
    // Only 0 and 5 have a banner. For 5, the top banner put up first is replaced, leaving one
    // banner with the rectangle's unit; for 1, it is taken down and nothing follows.
    const Case cases[] = {{0, "test-unit/banner-top"}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr},
                          {5, "test-unit/banner-rect"}, {6, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        service().ShowBanner(0, AdSize::smart_banner);  // a banner to replace
        service().ShowBanner(c.position, AdSize::medium_rectangle);
        auto banners = ads().banners();
        if (c.unit) {
            ASSERT_EQ(banners.size(), 1u);
            EXPECT_EQ(banners[0]->unit(), c.unit);
            EXPECT_EQ(banners[0]->position(), c.position);
            EXPECT_TRUE(banners[0]->shown());
        } else {
            // A position without a banner still removes the one that was up.
            EXPECT_TRUE(banners.empty());
            EXPECT_EQ(service().bannerView, nullptr);
        }
    }
    service().HideBanner();
    EXPECT_TRUE(ads().banners().empty());
}

TEST_F(AdServiceTest, RequestsArePersonalisedOnlyAfterAnExplicitYes) {
    constexpr int absent = -1;
    struct Case {
        const char* name;
        int concent;       // "Concent", the start-up screen's stored Yes
        int user_consent;  // "userConsent", the terms panel's stored answer
        bool agree;        // what the consent screen passes to initialize
        const char* extra;
    };
    // Personalised requests (npa=0) need both a stored Yes under either key and true passed to
    // initialize. The first row has true but no stored answer, the last a stored Yes but false,
    // and both give npa=1.
    const Case cases[] = {
        {"no answer yet: the start-up screen initialises with true before asking", absent, absent, true, "npa=1"},
        {"no answer yet: the terms panel is still up", absent, absent, false, "npa=1"},
        {"Yes on the start-up screen", 1, absent, true, "npa=0"},
        {"Yes on the terms panel", absent, 1, true, "npa=0"},
        {"No on the terms panel", absent, 0, false, "npa=1"},
        {"a later scene's consent screen initialises with false after a Yes", absent, 1, false, "npa=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore& p = app_->prefs();
        // Both keys are cleared so that an answer from the previous case cannot count in this one.
        p.delete_key(keys::Concent);
        p.delete_key(keys::userConsent);
        if (c.concent != absent) p.set_int(keys::Concent, c.concent);
        if (c.user_consent != absent) p.set_int(keys::userConsent, c.user_consent);
        std::size_t loads = ads().count("LoadRewarded");
        service().initialize(c.agree);
        // A request is recorded when it is made, so waiting for initialisation is enough and the
        // load latency is left out.
        run(ads().settings().init_delay + 0.1);
        // Initialising again must make new requests; otherwise the checks below would read the
        // previous case's extras.
        ASSERT_GT(ads().count("LoadRewarded"), loads);
        // The banner is requested here because initialisation loads only the full-screen ads.
        service().ShowBanner(0, AdSize::smart_banner);
        for (const char* load : {"LoadInterstitial", "LoadRewarded", "LoadBanner"}) EXPECT_EQ(ads().last(load)->extra, c.extra) << load;
    }
}

// Seconds until the service's next rewarded load, or -1 when none comes within `limit`.
double seconds_to_next_rewarded_load(App& app, double limit) {
    // Only loads after this point count. The call itself moves the app forward, so successive
    // calls measure successive gaps.
    std::size_t before = ads().count("LoadRewarded");
    for (int frame = 1; frame <= static_cast<int>(limit * 60.0); ++frame) {
        app.frame();
        if (ads().count("LoadRewarded") > before) return frame / 60.0;
    }
    return -1.0;
}

TEST_F(AdServiceTest, FailedRewardedLoadIsRetriedAfterABackOffInRealTime) {
    ready();
    const double latency = ads().settings().load_latency, frame = 1.0 / 60.0;
    ads().settings().set_fill(AdFill::rewarded, false);
    app_->engine().time.set_time_scale(0.0f);  // paused: the retries still come
    service().LoadRewarded();
    // The wait doubles from 30 s to 240 s and then stays at 300 s instead of reaching 480 s. Each
    // gap also includes the latency, because the back-off starts when a load fails, not when it is
    // requested. Two frames of tolerance cover the rounding to whole frames.
    for (double back_off : {30.0, 60.0, 120.0, 240.0, 300.0, 300.0})
        EXPECT_NEAR(seconds_to_next_rewarded_load(*app_, 400.0), latency + back_off, 2 * frame) << back_off;

    // A success resets the back-off; a loaded video is not loaded again, and a shown one is
    // reloaded when it closes, as before.
    ads().settings().set_fill(AdFill::rewarded, true);  // the retry just made will succeed
    run(latency + 0.1);
    ASSERT_TRUE(service().IsRewardedVideoAvailable());
    // 310 s is longer than the longest back-off, so a retry still pending would show up here.
    EXPECT_EQ(seconds_to_next_rewarded_load(*app_, 310.0), -1.0);
    // Set before the show, so that the reload on closing fails and starts a new series of retries.
    ads().settings().set_fill(AdFill::rewarded, false);
    int granted = 0;
    service().ShowRewardedVideo([&] { ++granted; });
    EXPECT_NEAR(seconds_to_next_rewarded_load(*app_, 60.0), ads().settings().rewarded_seconds, 0.5);
    EXPECT_EQ(granted, 1);
    // Back to 30 s, not 300 s: the success in between cleared the earlier failures.
    EXPECT_NEAR(seconds_to_next_rewarded_load(*app_, 400.0), latency + 30.0, 2 * frame);

    // A load made meanwhile takes the place of the pending retry (due 60 s after that failure).
    run(10.0);
    std::size_t loads = ads().count("LoadRewarded");
    // This is the third failure in the new series, after those that gave 30 s and 60 s, so the
    // next wait is 120 s. Had the old retry stayed pending, a load would have come about 50 s from
    // now.
    service().LoadRewarded();
    EXPECT_NEAR(seconds_to_next_rewarded_load(*app_, 400.0), latency + 120.0, 2 * frame);
    // One load is the call above, the other its retry; a third would mean the old retry had run as
    // well.
    EXPECT_EQ(ads().count("LoadRewarded"), loads + 2);
}

TEST_F(AdServiceTest, AdRemovalStopsBannersAndInterstitialsButNotRewardedVideos) {
    ready();
    // Set after the ads have loaded, so the missing shows below come from the removal and not from
    // a lack of ads.
    app_->prefs().set_int(keys::removeads, 1);
    std::size_t shows = ads().count("ShowInterstitial");
    service().ShowInterstitial();
    service().ShowCpinterstitial();
    service().ShowBanner(0, AdSize::smart_banner);
    EXPECT_EQ(ads().count("ShowInterstitial"), shows);
    EXPECT_TRUE(ads().banners().empty());
    int granted = 0;
    service().ShowRewardedVideo([&] { ++granted; });
    run(ads().settings().rewarded_seconds + 0.5);
    EXPECT_EQ(granted, 1);
}

TEST_F(AdServiceTest, InterstitialShowLogsItsEventAndReloadsAfterClosing) {
    ready();
    service().ShowInterstitial();
    EXPECT_EQ(analytics().count("Interstitial_Ad"), 1u);
    // Taken between the show and the close, which ties the extra load to the closing.
    std::size_t loads = ads().count("LoadInterstitial");
    ads().close_full_screen();
    // No frame has run since the close, so the reload must be requested by the close itself.
    EXPECT_EQ(ads().count("LoadInterstitial"), loads + 1);
}

TEST_F(AdServiceTest, AnalyticsServiceIsMadeOnFirstUseAndPassesEventsOnAtOnce) {
    // Makes sure the Instance() call below is what creates the object.
    ASSERT_FALSE(app_->engine().find_object("FbAnalytics"));
    FbAnalytics* fa = FbAnalytics::Instance();
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(fa->object().name, "FbAnalytics");
    fa->LogEvent("before_the_check");
    EXPECT_EQ(analytics().count("before_the_check"), 1u);
    // The status is still 7 here and turns 0 during the frames that follow; the event above has
    // already gone out without waiting for it.
    EXPECT_EQ(fa->dependencyStatus, 7);
    run(0.2);
    EXPECT_EQ(fa->dependencyStatus, 0);
    EXPECT_EQ(analytics().count(AnalyticsSdk::event_login), 1u);
    app_->engine().load_scene("Main Manue");
    run(0.1);
    // The same pointer after a scene load means the service was kept, not made anew.
    EXPECT_EQ(FbAnalytics::Instance(), fa);
    EXPECT_TRUE(app_->engine().find_object("FbAnalytics"));
}

}  // namespace
}  // namespace tf
