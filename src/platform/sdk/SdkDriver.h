#pragma once
// A component that drives the SDK stand-ins from scene data and scripts (fixture scenes, the
// inspector): it plays the part of the game's ad, analytics and daily reward callers and counts
// what comes back, so scripts can check the round trips.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/Ad.h"

namespace tf {

class SdkDriver : public Component {
public:
    std::string interstitial_unit = "test-interstitial";
    std::string cp_unit = "test-interstitial-cp";
    std::string rewarded_unit = "test-rewarded";
    std::string banner_unit = "test-banner";
    std::string rect_unit = "test-banner-rect";
    std::string npa = "0";  // the request extra "npa"
    bool initialise_on_create = false;

    // What came back.
    int inits = 0;
    int rewards = 0;
    int closes = 0;
    int status = -1;       // the last analytics dependency status
    int claimed_day = 0;   // the last day the calendar's claim handler was called with

    void on_create() override;
    void on_destroy() override;

    void Initialise();
    void LoadInterstitial(const std::string& which);  // "interstitial" or "cp"
    void ShowInterstitial(const std::string& which);
    bool InterstitialLoaded(const std::string& which);
    void LoadRewarded();
    void ShowRewarded();
    void ShowBanner(int position);  // 5: the corner rectangle, anything else the smart banner
    void HideBanner();
    void CheckAnalytics();
    void LogEvent(const std::string& name);
    void HookCalendar();

private:
    std::shared_ptr<InterstitialAd>& interstitial(const std::string& which);
    std::shared_ptr<InterstitialAd> interstitial_, cp_;
    std::shared_ptr<RewardedAd> rewarded_;
    std::shared_ptr<BannerView> banner_;
    bool hooked_ = false;
};

}  // namespace tf
