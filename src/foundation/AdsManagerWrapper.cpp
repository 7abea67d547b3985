/*
 * Keeps one ad manager alive across scenes and runs the interstitial, rewarded and banner ads
 * through the ads() service. Control starts at initialize, whose callback sets InitSucceded and
 * starts the first loads; until that flag is set, loads and shows return without doing anything.
 * Closing an interstitial or a rewarded video loads its successor, so that one can be ready for
 * the next show, and a failed rewarded load is tried again from on_frame. Each request is built at
 * load time and carries the consent known at that moment.
 */
#include "foundation/AdsManagerWrapper.h"

#include <algorithm>

#include "foundation/FbAnalytics.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

namespace {
// Unit identifiers come from the build configuration when scene data leaves them empty.
void fill_unit(std::string& field, const char* key) {
    if (!field.empty()) return;
    // A missing table, a missing key or a value that is not a string leaves the field empty;
    // converting a non-string would throw.
    const auto& units = app_config().contains("ad_units") ? app_config()["ad_units"] : nlohmann::json();
    if (units.is_object() && units.contains(key) && units[key].is_string()) field = units[key].get<std::string>();
}
}  // namespace

void AdsManagerWrapper::on_create() {
    // A later manager removes its own object and returns before touching Instance, so the first
    // one stays in place with the ads it has loaded.
    if (Instance && Instance.get() != this) {
        engine().destroy(&object());
        return;
    }
    Instance = this;
    engine().keep_alive(&object());
    fill_unit(interStitialadUnitId, "interstitial");
    fill_unit(interStitialadUnitIdCP, "interstitial_cp");
    fill_unit(RewardedadUnitId, "rewarded");
    fill_unit(BanneradUnitId, "banner");
    fill_unit(BanneradUnitIdRect, "banner_rect");
}

// "npa" = "1" asks for non-personalised ads. Personalised ones need the player's explicit Yes: the
// flag given at initialisation and a Yes stored by a consent screen. The flag alone is no answer,
// since the start-up screen initialises with true before it has asked.
bool AdsManagerWrapper::personalised() const {
    if (!Consent) return false;
    PreferenceStore& p = prefs();
    // Either stored Yes is enough: Loading writes Concent, UserConsentManager writes userConsent.
    // After initialize(true) with both still 0 the result is false, and requests carry "npa" =
    // "1".
    return p.get_int(keys::Concent) != 0 || p.get_int(keys::userConsent) == 1;
}

AdRequest AdsManagerWrapper::request() const { return AdRequest::with_extra("npa", personalised() ? "0" : "1"); }

void AdsManagerWrapper::initialize(bool agree) {
    // The callback holds a Ref instead of `this`, so an answer that comes after the manager is
    // destroyed is ignored.
    Ref<AdsManagerWrapper> self = this;
    ads().initialise([self](const AdInitStatus&) {
        if (self) self->OnInitSuccess();
    });
    Consent = agree;
}

void AdsManagerWrapper::OnInitSuccess() {
    // Must come before the loads, which return at once while it is false.
    InitSucceded = true;
    LoadInterstitial();
    LoadCPInterstitial();
    LoadRewarded();
}

// The two interstitial placements work alike; each has its own unit, ad and close handler.
void AdsManagerWrapper::load_interstitial(std::shared_ptr<InterstitialAd>& slot, const std::string& unit,
                                          void (AdsManagerWrapper::*on_closed)()) {
    if (!InitSucceded) return;
    // Each load makes a new ad object, which is why the close handler is subscribed again each
    // time.
    slot = ads().create_interstitial(unit);
    slot->load(request());
    slot->closed.subscribe(*this, on_closed);
}

bool AdsManagerWrapper::interstitial_available(std::shared_ptr<InterstitialAd>& slot, void (AdsManagerWrapper::*load)()) {
    if (!InitSucceded) return false;
    // The development environment answers yes without looking at the slot, so the slot may be
    // empty and show_interstitial tests it again.
    if (engine().dev_environment) return true;
    if (slot && slot->is_loaded()) return true;
    (this->*load)();  // a load still in progress is replaced by a fresh one
    return false;
}

void AdsManagerWrapper::show_interstitial(std::shared_ptr<InterstitialAd>& slot, bool (AdsManagerWrapper::*available)(),
                                          const char* what) {
    if (!InitSucceded) return;
    if (prefs().get_int(keys::removeads) == 1) {
        log::debug("{}: refused, ads are removed", what);
        return;
    }
    // If no ad is ready nothing is shown now, but the check itself has started a load that a later
    // call can use.
    if (!(this->*available)()) return;
    if (slot) slot->show();
    if (FbAnalytics* fa = FbAnalytics::Instance()) fa->LogEvent("Interstitial_Ad");
}

void AdsManagerWrapper::LoadInterstitial() {
    load_interstitial(interstitial, interStitialadUnitId, &AdsManagerWrapper::HandleOnAdClosed);
}
void AdsManagerWrapper::LoadCPInterstitial() {
    load_interstitial(CPinterstitial, interStitialadUnitIdCP, &AdsManagerWrapper::HandleOnCPAdClosed);
}
bool AdsManagerWrapper::IsInterstitialAvailable() {
    return interstitial_available(interstitial, &AdsManagerWrapper::LoadInterstitial);
}
bool AdsManagerWrapper::IsCPInterstitialAvailable() {
    return interstitial_available(CPinterstitial, &AdsManagerWrapper::LoadCPInterstitial);
}
void AdsManagerWrapper::ShowInterstitial() {
    show_interstitial(interstitial, &AdsManagerWrapper::IsInterstitialAvailable, "ShowInterstitial");
}
void AdsManagerWrapper::ShowCpinterstitial() {
    show_interstitial(CPinterstitial, &AdsManagerWrapper::IsCPInterstitialAvailable, "ShowCpinterstitial");
}

void AdsManagerWrapper::HandleOnAdClosed() {
    // The closed ad is destroyed first, because the load below puts a new one in its slot.
    if (interstitial) interstitial->destroy();
    LoadInterstitial();
}

void AdsManagerWrapper::HandleOnCPAdClosed() {
    if (CPinterstitial) CPinterstitial->destroy();
    LoadCPInterstitial();
}

void AdsManagerWrapper::LoadRewarded() {
    if (!InitSucceded) return;
    rewarded_retry_at_ = -1.0;  // this load supersedes a pending retry
    rewardedAd = ads().create_rewarded(RewardedadUnitId);
    // The new ad has no show handlers yet. Clearing the pointer also matters because a new ad
    // could be allocated at the address of an earlier one and then pass for already subscribed.
    subscribed_rewarded_ = nullptr;
    Ref<AdsManagerWrapper> self = this;
    // Used only to compare identity, never dereferenced in the callbacks: a late result from a
    // replaced ad must not change the retry state of the current one.
    const RewardedAd* ad = rewardedAd.get();
    rewardedAd->loaded.add([self, ad] {
        if (self && self->rewardedAd.get() == ad) self->rewarded_retry_delay_ = first_rewarded_retry;
    });
    rewardedAd->failed_to_load.add([self, ad] {
        if (self) self->rewarded_load_failed(ad);
    });
    rewardedAd->load(request());
}

// Without a retry one network blip would leave every rewarded unlock unavailable for the session.
void AdsManagerWrapper::rewarded_load_failed(const RewardedAd* ad) {
    if (rewardedAd.get() != ad) return;  // a replaced ad's result no longer matters
    rewarded_retry_at_ = engine().time.real_clock + rewarded_retry_delay_;
    log::debug("rewarded video: the load failed; trying again in {} s", rewarded_retry_delay_);
    // The wait just scheduled used the old value. Starting from a delay d, failures in a row wait
    // d, 2d, 4d and so on up to longest_rewarded_retry, until a successful load resets the delay.
    rewarded_retry_delay_ = std::min(rewarded_retry_delay_ * 2.0, longest_rewarded_retry);
}

void AdsManagerWrapper::on_frame() {
    // A negative time means that no retry is pending. LoadRewarded sets it back to -1, so one
    // deadline starts one load and not a new one every frame.
    if (rewarded_retry_at_ >= 0.0 && engine().time.real_clock >= rewarded_retry_at_) LoadRewarded();
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    if (!InitSucceded) return false;
    // Unlike the interstitial check, this one starts no load.
    return rewardedAd && rewardedAd->is_loaded();
}

void AdsManagerWrapper::ShowRewardedVideo(std::function<void()> _Reward) {
    // When no video is ready the call ends here and _Reward is not run.
    if (!InitSucceded || !IsRewardedVideoAvailable()) return;
    RewardHandle = std::move(_Reward);
    // The same ad object may be shown more than once; subscribing again would run the reward twice
    // for one viewing.
    if (subscribed_rewarded_ != rewardedAd.get()) {
        rewardedAd->earned_reward.subscribe(*this, [this](const AdReward&) { RewardedCompleted(); });
        rewardedAd->closed.subscribe(*this, &AdsManagerWrapper::HandleRewardedAdClosed);
        subscribed_rewarded_ = rewardedAd.get();
    }
    rewardedAd->show();
}

void AdsManagerWrapper::RewardedCompleted() {
    // Calling an empty std::function would throw, hence the second test.
    if (InitSucceded && RewardHandle) RewardHandle();
}

void AdsManagerWrapper::HandleRewardedAdClosed() {
    if (InitSucceded) LoadRewarded();
}

void AdsManagerWrapper::LoadBanner(int adPosition, AdSize _adSize) {
    if (!InitSucceded) return;
    std::shared_ptr<BannerView> view;
    // Bottom right uses the rectangle unit and top the ordinary one. Any other position creates
    // nothing, and ShowBanner, which has emptied bannerView beforehand, then has nothing to show.
    if (adPosition == ad_position::bottom_right) view = ads().create_banner(BanneradUnitIdRect, _adSize, adPosition);
    else if (adPosition == ad_position::top) view = ads().create_banner(BanneradUnitId, _adSize, adPosition);
    else return;
    bannerView = view;
    bannerView->load(request());
}

void AdsManagerWrapper::ShowBanner(int adPosition, AdSize _adsize) {
    if (!InitSucceded) return;
    if (prefs().get_int(keys::removeads) == 1) {
        log::debug("ShowBanner: refused, ads are removed");
        return;
    }
    if (bannerView) {
        // The old banner is destroyed before the reference to it is dropped, so a banner at
        // another position does not stay beside the new one.
        bannerView->destroy();
        bannerView.reset();
    }
    LoadBanner(adPosition, _adsize);
    if (bannerView) bannerView->show();
}

void AdsManagerWrapper::HideBanner() {
    if (InitSucceded && bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
}

void AdsManagerWrapper::ShowTopBanner() { ShowBanner(ad_position::top, AdSize::smart_banner); }

TF_COMPONENT(AdsManagerWrapper) {
    TF_FIELD(interStitialadUnitId);
    TF_FIELD(interStitialadUnitIdCP);
    TF_FIELD(RewardedadUnitId);
    TF_FIELD(BanneradUnitId);
    TF_FIELD(BanneradUnitIdRect);
    TF_FIELD(InitSucceded);
    TF_FIELD(Consent);
    // The op called "initialize" is bound to InitializeWithConsent, not to the method initialize,
    // so scene data using that name reaches the former.
    t.op("initialize", &AdsManagerWrapper::InitializeWithConsent);
    TF_OP(OnInitSuccess);
    TF_OP(ShowInterstitial);
    TF_OP(ShowCpinterstitial);
    TF_OP(HideBanner);
    TF_OP(ShowTopBanner);
    TF_OP(LoadInterstitial);
    TF_OP(LoadCPInterstitial);
    TF_OP(LoadRewarded);
}

}  // namespace tf
