/*
 * Each activation turns the scene's size choice into an SDK size, then asks the ad service for one
 * ad; with no service there is no request.
 */
#include "foundation/Ads_Handler.h"

#include "foundation/AdsManagerWrapper.h"
#include "platform/Game.h"

namespace tf {

void Ads_Handler::SwitchSize() {
    switch (size) {
        case _AdSize::Banner: _adSize = AdSize::banner; break;
        case _AdSize::MediumRectangle: _adSize = AdSize::medium_rectangle; break;
        case _AdSize::IABBanner: _adSize = AdSize::iab_banner; break;
        case _AdSize::Leaderboard: _adSize = AdSize::leaderboard; break;
        case _AdSize::SmartBanner: _adSize = AdSize::smart_banner; break;
        default: break;  // other values leave the size as it is
    }
}

void Ads_Handler::on_activate() {
    // Converted on every activation, so a size changed while the object was inactive applies to
    // the next banner.
    SwitchSize();
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads) return;
    if (adType == AdType::Banner) ads->ShowBanner(position, _adSize);
    else if (adType == AdType::Interstitial) ads->ShowInterstitial();
}

void Ads_Handler::on_deactivate() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    // Uses position 0 and the smart size whatever this handler's own settings are; an interstitial
    // handler does nothing here.
    if (ads && adType == AdType::Banner) ads->ShowBanner(0, AdSize::smart_banner);
}

TF_COMPONENT(Ads_Handler) {
    TF_FIELD(adType);
    TF_FIELD(position);
    TF_FIELD(size);
    TF_OP(SwitchSize);
}

}  // namespace tf
