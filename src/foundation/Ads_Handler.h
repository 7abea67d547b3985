#pragma once
// Shows a banner or an interstitial while its object is active; on deactivation a banner handler
// puts the screens' standard top banner back.
#include "platform/Game.h"

namespace tf {

class Ads_Handler : public Component {
public:
    enum class AdType { Banner = 0, Interstitial = 1 };
    enum class _AdSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };

    AdType adType = AdType::Banner;
    int position = 0;
    _AdSize size = _AdSize::SmartBanner;
    AdSize _adSize = AdSize::smart_banner;

    void SwitchSize();
    void on_activate() override;
    void on_deactivate() override;
};

}  // namespace tf
