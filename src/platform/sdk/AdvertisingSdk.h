#pragma once
// The advertising SDK stand-in: a local, deterministic ad network. Initialisation completes after
// a set delay; loads complete after a set latency and succeed or fail by the fill setting of their
// kind; a shown rewarded video runs a countdown and ends with the reward (watched) or closes early
// (skipped). Its clock is real time, advanced once a frame by the SDK engine module (or by tests),
// so ads load and play while the game is paused at time scale 0, as a network would. Every call is
// recorded with its arguments. Game code reaches it with tf::ads().
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/Ad.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdTypes.h"

namespace tf {

class AdvertisingSdk {
public:
    using InitCallback = std::function<void(const AdInitStatus&)>;

    AdvertisingSdk() = default;
    AdvertisingSdk(const AdvertisingSdk&) = delete;
    AdvertisingSdk& operator=(const AdvertisingSdk&) = delete;

    // ---- initialisation: every call completes (once) after init_delay ----
    void initialise(InitCallback on_complete);
    void complete_initialisation();  // completes every pending initialisation now
    bool initialised() const { return initialised_; }
    bool initialisation_pending() const;

    // ---- ads ----
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit);
    std::shared_ptr<RewardedAd> create_rewarded(const std::string& unit);
    std::shared_ptr<BannerView> create_banner(const std::string& unit, AdSize size, int position);
    // The full-screen ad on screen (interstitial or rewarded), or null.
    Ad* showing() const { return showing_.get(); }
    // Banners created and not yet destroyed, oldest first.
    std::vector<std::shared_ptr<BannerView>> banners() const { return banners_; }

    // ---- the viewer ----
    void close_full_screen();            // the close button: a rewarded video before its end is skipped
    void finish_rewarded(bool watched);  // ends the shown rewarded video now, with or without the reward

    // ---- time ----
    void advance(double real_seconds);
    double clock() const { return clock_; }

    // ---- what is on screen, for the renderer and the pointer ----
    std::vector<AdPanel> overlay(glm::vec2 screen) const;  // draw order: banners, then the full-screen ad
    bool blocks_input() const { return showing_ != nullptr; }  // a full-screen ad takes every touch
    // A click at `point` (window pixels): true when an ad took it.
    bool click(glm::vec2 point, glm::vec2 screen);

    // ---- settings and records ----
    AdSettings& settings() { return settings_; }
    const AdSettings& settings() const { return settings_; }
    // Applies the "ads" object of the "sdk" configuration; problems go to the debug log.
    void configure(const nlohmann::json& ads_section);
    const std::deque<AdCall>& calls() const { return calls_; }
    std::size_t count(std::string_view name, std::string_view filter = {}) const;  // filter: unit or kind
    const AdCall* last(std::string_view name) const;
    void clear_calls() { calls_.clear(); }

    // Back to a fresh process: no initialisation, no ads, default settings. Ads from before ignore calls.
    void reset();
    std::uint64_t generation() const { return generation_; }

private:
    friend class Ad;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class BannerView;

    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };

    void schedule(double delay, std::function<void()> run);
    AdCall& record(std::string name, const Ad* ad, bool ok = true);
    void load(Ad& ad, const AdRequest& request);
    bool is_loaded(Ad& ad);
    void show_full_screen(Ad& ad);
    void destroy(Ad& ad);
    void show_banner(BannerView& b, bool on);
    void close_showing(bool rewarded_watched);
    AdFill interstitial_kind(const std::string& unit) const;
    const char* call_suffix(const Ad& ad) const;

    AdSettings settings_;
    std::deque<AdCall> calls_;
    std::vector<Pending> pending_;
    std::uint64_t order_ = 0;
    double clock_ = 0.0;
    bool initialised_ = false;
    struct PendingInit {
        double due;  // < 0: only complete_initialisation() completes it
        InitCallback callback;
    };
    std::vector<PendingInit> inits_;
    void finish_init(PendingInit& init);
    std::uint64_t generation_ = 1;
    std::shared_ptr<Ad> showing_;
    double shown_for_ = 0.0;
    std::vector<std::shared_ptr<BannerView>> banners_;
};

AdvertisingSdk& ads();

}  // namespace tf
