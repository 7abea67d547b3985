#pragma once
// The ad service: owns every advertisement of the game (a banner, two interstitial placements and
// a rewarded video) on top of the advertising SDK, loads and reloads them, and hands a rewarded
// video's result to the caller through its completion action. It lives in the first scene and is
// kept alive across loads; a second one destroys itself.
#include <functional>
#include <memory>
#include <string>

#include "platform/Game.h"

namespace tf {

class InterstitialAd;
class RewardedAd;
class BannerView;

class AdsManagerWrapper : public Component {
public:
    TF_STATIC(AdsManagerWrapper, Ref<AdsManagerWrapper>, Instance);

    std::function<void()> RewardHandle;
    std::string interStitialadUnitId, interStitialadUnitIdCP, RewardedadUnitId, BanneradUnitId, BanneradUnitIdRect;
    std::shared_ptr<InterstitialAd> interstitial, CPinterstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<BannerView> bannerView;
    bool InitSucceded = false;
    bool Consent = false;

    void on_create() override;
    void on_frame() override;

    void initialize(bool agree);
    void OnInitSuccess();
    void ShowBanner(int adPosition, AdSize _adsize);
    void HideBanner();
    void LoadBanner(int adPosition, AdSize _adSize);
    void ShowInterstitial();
    void ShowCpinterstitial();
    bool IsInterstitialAvailable();
    bool IsCPInterstitialAvailable();
    void LoadInterstitial();
    void LoadCPInterstitial();
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo(std::function<void()> _Reward);
    void LoadRewarded();
    void RewardedCompleted();
    void HandleRewardedAdClosed();
    void HandleOnAdClosed();
    void HandleOnCPAdClosed();

    // Scene and script bindings with plain arguments.
    void ShowTopBanner();
    void InitializeWithConsent(bool agree) { initialize(agree); }

    // A failed rewarded load is tried again after this many seconds of real time, doubling up to
    // the longest and back to the first after a load succeeds.
    static constexpr double first_rewarded_retry = 30.0, longest_rewarded_retry = 300.0;

private:
    AdRequest request() const;
    bool personalised() const;
    void rewarded_load_failed(const RewardedAd* ad);
    void load_interstitial(std::shared_ptr<InterstitialAd>& slot, const std::string& unit,
                           void (AdsManagerWrapper::*on_closed)());
    bool interstitial_available(std::shared_ptr<InterstitialAd>& slot, void (AdsManagerWrapper::*load)());
    void show_interstitial(std::shared_ptr<InterstitialAd>& slot, bool (AdsManagerWrapper::*available)(), const char* what);
    // The rewarded ad whose notifications are subscribed; a second show of the same video must not
    // subscribe again, or one earned reward would run the caller's action twice.
    const RewardedAd* subscribed_rewarded_ = nullptr;
    // Real time (engine real clock) of the next rewarded load after a failure, or < 0 for none.
    // Real time, because an ad loads while the game is paused at time scale 0.
    double rewarded_retry_at_ = -1.0;
    double rewarded_retry_delay_ = first_rewarded_retry;
};

}  // namespace tf
