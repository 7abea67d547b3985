#include "foundation/Ads_Handler.h"

#include "foundation/AdsManagerWrapper.h"
#include "platform/core/Reflection.h"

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
    SwitchSize();
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads) return;
    if (adType == AdType::Banner) ads->ShowBanner(position, _adSize);
    else if (adType == AdType::Interstitial) ads->ShowInterstitial();
}

void Ads_Handler::on_deactivate() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (ads && adType == AdType::Banner) ads->ShowBanner(0, AdSize::smart_banner);
}

TF_COMPONENT(Ads_Handler) {
    t.field("adType", &Ads_Handler::adType)
        .field("position", &Ads_Handler::position)
        .field("size", &Ads_Handler::size)
        .op("SwitchSize", &Ads_Handler::SwitchSize);
}

}  // namespace tf
