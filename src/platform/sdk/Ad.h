#pragma once
// The ad objects the game creates through the advertising SDK stand-in: interstitials, rewarded
// videos and banner views. Each belongs to the SDK instance that created it; after the SDK is reset
// (a restart of the app) old objects ignore every call.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"
#include "platform/core/Event.h"

namespace tf {

class AdvertisingSdk;

class Ad : public std::enable_shared_from_this<Ad> {
public:
    enum class State { created, loading, loaded, failed, showing, closed, destroyed };
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    const std::string& unit() const { return unit_; }
    AdFill fill_kind() const { return kind_; }
    State state() const { return state_; }
    bool destroyed() const { return state_ == State::destroyed; }

    void load(const AdRequest& request);
    bool is_loaded();
    void destroy();

    Event<> loaded{"advertising loaded notification"};
    Event<> failed_to_load{"advertising failed-to-load notification"};

protected:
    Ad(AdvertisingSdk& sdk, std::string unit, AdFill kind);
    bool live(const char* call);  // false (logged) for a destroyed ad or one from before a reset
    AdvertisingSdk& sdk() const { return *sdk_; }

private:
    friend class AdvertisingSdk;
    AdvertisingSdk* sdk_;
    std::uint64_t generation_;
    std::string unit_;
    AdFill kind_;
    State state_ = State::created;
    std::uint64_t load_ticket_ = 0;  // a newer load supersedes a pending one
};

class InterstitialAd : public Ad {
public:
    void show();
    Event<> closed{"advertising closed notification"};

private:
    friend class AdvertisingSdk;
    using Ad::Ad;
};

class RewardedAd : public Ad {
public:
    void show();
    Event<const AdReward&> earned_reward{"advertising reward notification"};
    Event<> closed{"advertising closed notification"};

private:
    friend class AdvertisingSdk;
    using Ad::Ad;
};

class BannerView : public Ad {
public:
    AdSize size() const { return size_; }
    int position() const { return position_; }
    // A shown banner is drawn once its load has completed.
    void show();
    void hide();
    bool shown() const { return shown_; }
    bool on_screen() const { return shown_ && state() == State::loaded; }

private:
    friend class AdvertisingSdk;
    BannerView(AdvertisingSdk& sdk, std::string unit, AdSize size, int position)
        : Ad(sdk, std::move(unit), AdFill::banner), size_(size), position_(position) {}
    AdSize size_;
    int position_;
    bool shown_ = false;
};

}  // namespace tf
