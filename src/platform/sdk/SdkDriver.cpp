/*
 * Gives scenes and scripts named operations that call the advertising, analytics and calendar
 * objects, and stores the results in plain fields they can read. An ad has to be loaded before it
 * is shown: the load operations create the object and the show operations do nothing while there
 * is none. ShowBanner() does both steps itself. Callbacks passed to the shared SDK objects hold a
 * Ref and test it before touching the component.
 */
#include "platform/sdk/SdkDriver.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/sdk/AdvertisingSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DailyRewardCalendar.h"
#include "platform/sdk/LocalNotifications.h"

namespace tf {

TF_COMPONENT(SdkDriver) {
    TF_FIELD(interstitial_unit);
    TF_FIELD(cp_unit);
    TF_FIELD(rewarded_unit);
    TF_FIELD(banner_unit);
    TF_FIELD(rect_unit);
    TF_FIELD(npa);
    TF_FIELD(initialise_on_create);
    TF_FIELD(inits);
    TF_FIELD(rewards);
    TF_FIELD(closes);
    TF_FIELD(status);
    TF_FIELD(claimed_day);
    t.op("initialise", &SdkDriver::Initialise);
    TF_OP(LoadInterstitial);
    TF_OP(ShowInterstitial);
    TF_OP(LoadRewarded);
    t.op("show_rewarded", &SdkDriver::ShowRewarded);
    TF_OP(ShowBanner);
    TF_OP(HideBanner);
    t.op("check_analytics", &SdkDriver::CheckAnalytics);
    TF_OP(LogEvent);
    t.op("hook_calendar", &SdkDriver::HookCalendar);
}

void SdkDriver::on_create() {
    if (initialise_on_create) Initialise();
}

void SdkDriver::on_destroy() {
    // Only a driver that set the handler removes it, so destroying one that never hooked the
    // calendar leaves another's handler in place.
    if (hooked_) daily_rewards().set_claim_handler(nullptr);
}

// SDK callbacks outlive scenes: every one checks that this component still exists.
void SdkDriver::Initialise() {
    Ref<SdkDriver> self(this);
    ads().initialise([self](const AdInitStatus&) {
        if (self) self->inits++;
    });
}

// Returns the slot itself, not a copy, so that LoadInterstitial() can put a new ad into it. Any
// name except "cp" ends in the plain slot: "banner" logs a warning and uses interstitial_.
std::shared_ptr<InterstitialAd>& SdkDriver::interstitial(const std::string& which) {
    if (which != "cp" && which != "interstitial")
        log::warn("SdkDriver: '{}' is neither \"interstitial\" nor \"cp\"; the plain one is used", which);
    return which == "cp" ? cp_ : interstitial_;
}

void SdkDriver::LoadInterstitial(const std::string& which) {
    auto& ad = interstitial(which);
    // Only the ad in the chosen slot is replaced; the other slot keeps its own.
    if (ad) ad->destroy();
    ad = ads().create_interstitial(which == "cp" ? cp_unit : interstitial_unit);
    // Interstitial and rewarded ads add to the same closes counter.
    ad->closed.subscribe(*this, [this] { closes++; });
    ad->load(AdRequest::with_extra("npa", npa));
}

void SdkDriver::ShowInterstitial(const std::string& which) {
    if (auto& ad = interstitial(which)) ad->show();
}

bool SdkDriver::InterstitialLoaded(const std::string& which) {
    auto& ad = interstitial(which);
    return ad && ad->is_loaded();
}

void SdkDriver::LoadRewarded() {
    rewarded_ = ads().create_rewarded(rewarded_unit);
    rewarded_->earned_reward.subscribe(*this, [this](const AdReward&) { rewards++; });
    rewarded_->closed.subscribe(*this, [this] { closes++; });
    rewarded_->load(AdRequest::with_extra("npa", npa));
}

void SdkDriver::ShowRewarded() {
    if (rewarded_) rewarded_->show();
}

void SdkDriver::ShowBanner(int position) {
    if (banner_) banner_->destroy();
    // The position picks both the unit and the size, so the two must change together.
    bool corner = position == ad_position::bottom_right;
    banner_ = ads().create_banner(corner ? rect_unit : banner_unit,
                                  corner ? AdSize::medium_rectangle : AdSize::smart_banner, position);
    banner_->load(AdRequest::with_extra("npa", npa));
    banner_->show();
}

void SdkDriver::HideBanner() {
    if (banner_) banner_->destroy();
    // With the pointer cleared, a second call does nothing.
    banner_.reset();
}

void SdkDriver::CheckAnalytics() {
    Ref<SdkDriver> self(this);
    analytics().check_dependencies([self](int s) {
        if (!self) return;
        self->status = s;
        // Only status 0 turns collection on, and it does so before the login event is logged; with
        // any other status neither happens.
        if (s == 0) {
            analytics().set_collection_enabled(true);
            analytics().log_event(AnalyticsSdk::event_login);
        }
    });
}

void SdkDriver::LogEvent(const std::string& name) { analytics().log_event(name); }

void SdkDriver::HookCalendar() {
    // Tells on_destroy() that there is a handler to remove.
    hooked_ = true;
    Ref<SdkDriver> self(this);
    daily_rewards().set_claim_handler([self](int day) {
        if (!self) return;
        self->claimed_day = day;
        DailyRewardScreen& s = daily_rewards().screen();
        s.show_reward_panel();
        if (const DailyPrize* p = daily_rewards().prize(day)) {
            s.set_reward_picture(p->picture);
            // An amount of 100 and kind "Coins" give "You got 100 Coins!"; an amount of 0 and kind
            // "Bike" give "You got Bike!".
            s.set_reward_text(p->amount >= 1 ? "You got " + std::to_string(p->amount) + " " + p->kind + "!"
                                             : "You got " + p->kind + "!");
        }
        // 1440 minutes is 24 hours, counted from local_now() and not from the calendar's now(), so
        // "DebugTime" does not move the reminder.
        notifications().schedule("Daily Reward", "Come back and Claim Your Daily Reward", local_now().plus_minutes(1440),
                                 "2222");
    });
}

}  // namespace tf
