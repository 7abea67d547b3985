/*
 * Passes the game's calls on an ad to the SDK object, which does the actual loading, showing and
 * destroying. Each call goes through live() first, so an ad made before a reset logs a warning and
 * leaves the SDK's current state alone.
 */
#include "platform/sdk/Ad.h"

#include "platform/core/Log.h"
#include "platform/sdk/AdvertisingSdk.h"

namespace tf {

Ad::Ad(AdvertisingSdk& sdk, std::string unit, AdFill kind)
    : sdk_(&sdk), generation_(sdk.generation()), unit_(std::move(unit)), kind_(kind) {}

bool Ad::live(const char* call) {
    // Even a stale ad reads the SDK here, so the SDK object must outlive its ads.
    if (generation_ != sdk_->generation()) {
        log::warn("advertising: {} on an ad from before the SDK was reset; ignored", call);
        return false;
    }
    return true;
}

void Ad::load(const AdRequest& request) {
    if (live("load")) sdk_->load(*this, request);
}

bool Ad::is_loaded() { return live("is_loaded") && sdk_->is_loaded(*this); }

void Ad::destroy() {
    if (live("destroy")) sdk_->destroy(*this);
}

void InterstitialAd::show() {
    if (live("show")) sdk().show_full_screen(*this);
}

void RewardedAd::show() {
    if (live("show")) sdk().show_full_screen(*this);
}

void BannerView::show() {
    if (live("show")) sdk().show_banner(*this, true);
}

void BannerView::hide() {
    if (live("hide")) sdk().show_banner(*this, false);
}

}  // namespace tf
