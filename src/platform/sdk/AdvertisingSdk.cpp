/*
 * Simulates an ad network in memory, on a clock that moves only in advance(). Creating, loading
 * and showing ads changes their state and appends an AdCall record. Loads and initialisations wait
 * in queues with a due time; advance() runs those that are due, then ages the full-screen ad and
 * ends it through close_showing(). showing_ holds at most one full-screen ad, while banners_ keeps
 * banners alive until destroy() or reset(). overlay() turns both into panels, and click() tests
 * the pointer against those same panels.
 */
#include "platform/sdk/AdvertisingSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tf {
namespace {

constexpr std::size_t max_calls = 100000;  // oldest records are dropped past this

}  // namespace

const char* ad_panel_kind_name(AdPanel::Kind k) {
    switch (k) {
        case AdPanel::Kind::banner: return "banner";
        case AdPanel::Kind::interstitial: return "interstitial";
        case AdPanel::Kind::rewarded: return "rewarded";
    }
    return "?";
}

AdvertisingSdk& ads() {
    static AdvertisingSdk sdk;
    // The initialiser runs once, on the first call, so the reset hook is registered a single time
    // however often ads() is used.
    static const bool registered = [] {
        register_static_reset([] { sdk.reset(); });
        return true;
    }();
    (void)registered;
    return sdk;
}

void AdvertisingSdk::reset() {
    settings_ = AdSettings{};
    calls_.clear();
    pending_.clear();
    inits_.clear();
    order_ = 0;
    clock_ = 0.0;
    initialised_ = false;
    // The generation grows instead of returning to its first value, so a number saved before the
    // reset no longer matches.
    ++generation_;
    // The ad on screen is let go without a closed or reward notification.
    showing_.reset();
    shown_for_ = 0.0;
    banners_.clear();
}

void AdvertisingSdk::configure(const nlohmann::json& ads_section) {
    std::vector<std::string> problems;
    settings_.read(ads_section, problems);
    for (const auto& p : problems) log::error("config.json: {}", p);
}

// The record is returned so that the caller can add to it, as load() does with the request's extra
// text. Refused calls are recorded too, with ok set to false.
AdCall& AdvertisingSdk::record(std::string name, const Ad* ad, bool ok) {
    if (calls_.size() >= max_calls) calls_.pop_front();
    AdCall& c = calls_.emplace_back();
    c.name = std::move(name);
    c.ok = ok;
    c.time = clock_;
    if (ad) {
        c.unit = ad->unit();
        c.kind = ad_fill_name(ad->fill_kind());
        if (auto* b = dynamic_cast<const BannerView*>(ad)) {
            c.position = b->position();
            c.size = ad_size_name(b->size());
        }
    }
    return c;
}

// An empty filter accepts every unit and kind. Refused calls count as well, but records dropped at
// the limit or by clear_calls() do not.
std::size_t AdvertisingSdk::count(std::string_view name, std::string_view filter) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) {
        return c.name == name && (filter.empty() || c.unit == filter || c.kind == filter);
    }));
}

// Searches from the newest record back. The pointer refers into calls_, so it dies when that
// record is dropped or cleared.
const AdCall* AdvertisingSdk::last(std::string_view name) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// ---- initialisation ----

void AdvertisingSdk::initialise(InitCallback on_complete) {
    record("Initialize", nullptr);
    double delay = settings_.init_delay;
    // A negative delay is stored as -1, which advance() skips, so only complete_initialisation()
    // can finish it. A zero delay still waits for the next advance(); the callback never runs
    // inside this call.
    inits_.push_back({delay < 0 ? -1.0 : clock_ + delay, std::move(on_complete)});
}

bool AdvertisingSdk::initialisation_pending() const { return !inits_.empty(); }

void AdvertisingSdk::complete_initialisation() {
    // The list is emptied before any callback runs, because a callback may call initialise() and
    // add to inits_ during the loop.
    auto done = std::move(inits_);
    inits_.clear();
    for (auto& i : done) finish_init(i);
}

void AdvertisingSdk::finish_init(PendingInit& init) {
    // Set before the callback, so the callback already sees initialised() as true. A standard
    // exception from it is logged, and the remaining initialisations still complete.
    initialised_ = true;
    record("InitializationComplete", nullptr);
    if (!init.callback) return;
    try {
        init.callback(AdInitStatus{});
    } catch (const std::exception& e) {
        log::error("advertising: the initialisation callback failed: {}", e.what());
    }
}

// ---- creation ----

AdFill AdvertisingSdk::interstitial_kind(const std::string& unit) const {
    const auto& cp = settings_.cp_units;
    return std::find(cp.begin(), cp.end(), unit) != cp.end() ? AdFill::cp : AdFill::interstitial;
}

// Both interstitial fill kinds share one suffix, so their calls are recorded under the same names,
// such as LoadInterstitial.
const char* AdvertisingSdk::call_suffix(const Ad& ad) const {
    switch (ad.fill_kind()) {
        case AdFill::interstitial:
        case AdFill::cp: return "Interstitial";
        case AdFill::rewarded: return "Rewarded";
        case AdFill::banner: return "Banner";
    }
    return "";
}

std::shared_ptr<InterstitialAd> AdvertisingSdk::create_interstitial(const std::string& unit) {
    // A shared_ptr must own the ad from the start, since load() and show_full_screen() call
    // shared_from_this() on it.
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, unit, interstitial_kind(unit)));
    // An empty unit is recorded as a failed call, yet the caller still receives an ad object and
    // not null.
    record("CreateInterstitial", ad.get(), !unit.empty());
    if (unit.empty()) log::warn("advertising: an interstitial was created without a unit identifier");
    return ad;
}

std::shared_ptr<RewardedAd> AdvertisingSdk::create_rewarded(const std::string& unit) {
    std::shared_ptr<RewardedAd> ad(new RewardedAd(*this, unit, AdFill::rewarded));
    record("CreateRewarded", ad.get(), !unit.empty());
    if (unit.empty()) log::warn("advertising: a rewarded ad was created without a unit identifier");
    return ad;
}

std::shared_ptr<BannerView> AdvertisingSdk::create_banner(const std::string& unit, AdSize size, int position) {
    std::shared_ptr<BannerView> b(new BannerView(*this, unit, size, position));
    // An empty unit or a bad position marks the record as failed, but the banner is created and
    // kept all the same.
    bool ok = !unit.empty() && valid_ad_position(position);
    record("CreateBanner", b.get(), ok);
    if (!valid_ad_position(position))
        log::warn("advertising: banner position code {} is not one of 0..6; it is drawn at the top", position);
    // Like a real banner view, it stays until destroyed, whoever still holds it.
    banners_.push_back(b);
    return b;
}

// ---- loading ----

void AdvertisingSdk::schedule(double delay, std::function<void()> run) {
    // Negative delays count as zero. The growing order number settles ties between entries with
    // the same due time, and nothing runs before advance().
    pending_.push_back({clock_ + std::max(0.0, delay), ++order_, std::move(run)});
}

void AdvertisingSdk::load(Ad& ad, const AdRequest& request) {
    // An ad can be loaded again after a failure, after closing or even while a load is pending,
    // but not while it is on screen or once destroyed.
    bool ok = !ad.destroyed() && ad.state_ != Ad::State::showing;
    record(std::string("Load") + call_suffix(ad), &ad, ok).extra = request.extra_text();
    if (!ok) {
        log::warn("advertising: load of {} refused: the ad is {}", ad.unit(), ad.destroyed() ? "destroyed" : "on screen");
        return;
    }
    ad.state_ = Ad::State::loading;
    // A new ticket makes earlier pending loads stale. If two loads in a row take tickets 1 and 2,
    // the first to come due finds 2 on the ad and returns, so only one result is reported.
    std::uint64_t ticket = ++ad.load_ticket_;
    // Held weakly so that a pending load does not keep an abandoned ad alive; such a load ends
    // without a record or event.
    std::weak_ptr<Ad> weak = ad.shared_from_this();
    schedule(settings_.load_latency, [this, weak, ticket] {
        auto a = weak.lock();
        if (!a || a->load_ticket_ != ticket || a->state_ != Ad::State::loading) return;
        // The fill setting is read when the load completes, so a change made while it was pending
        // still decides the result.
        bool filled = settings_.fills(a->fill_kind());
        // State and record are updated before the event is raised, so a loaded handler can show
        // the ad at once and a failed handler can load it again.
        a->state_ = filled ? Ad::State::loaded : Ad::State::failed;
        record(std::string(call_suffix(*a)) + (filled ? "Loaded" : "FailedToLoad"), a.get());
        if (filled) a->loaded.raise();
        else a->failed_to_load.raise();
    });
}

// The question itself is recorded, with its answer as the ok flag. It turns false as soon as the
// ad is shown.
bool AdvertisingSdk::is_loaded(Ad& ad) {
    bool loaded = ad.state_ == Ad::State::loaded;
    record(std::string("Is") + call_suffix(ad) + "Loaded", &ad, loaded);
    return loaded;
}

void AdvertisingSdk::destroy(Ad& ad) {
    record(std::string("Destroy") + call_suffix(ad), &ad, !ad.destroyed());
    if (ad.destroyed()) return;
    // Either release below may drop the last owner of the ad, so its state is written first and
    // only its address is used afterwards.
    ad.state_ = Ad::State::destroyed;
    if (showing_.get() == &ad) showing_.reset();  // taken off screen without a closed notification
    std::erase_if(banners_, [&](const std::shared_ptr<BannerView>& b) { return b.get() == &ad; });
}

// ---- showing ----

void AdvertisingSdk::show_full_screen(Ad& ad) {
    // The first matching reason is reported. Showing an ad that is already on screen therefore
    // gives "it is not loaded", since its state is showing by then.
    const char* why = nullptr;
    if (ad.destroyed()) why = "it is destroyed";
    else if (ad.state_ != Ad::State::loaded) why = "it is not loaded";
    else if (showing_) why = "another ad is on screen";
    record(std::string("Show") + call_suffix(ad), &ad, why == nullptr);
    if (why) {
        log::warn("advertising: show of {} refused: {}", ad.unit(), why);
        return;
    }
    ad.state_ = Ad::State::showing;  // a full-screen ad plays once; it needs a new load to show again
    // This ownership keeps the ad playing even if the game drops its own pointer.
    showing_ = ad.shared_from_this();
    shown_for_ = 0.0;
}

void AdvertisingSdk::show_banner(BannerView& b, bool on) {
    record(on ? "ShowBanner" : "HideBanner", &b, !b.destroyed());
    if (!b.destroyed()) b.shown_ = on;
}

void AdvertisingSdk::close_showing(bool rewarded_watched) {
    // showing_ is emptied before any event, so a handler sees a free screen and may show another
    // ad. The local pointer keeps this ad alive until its handlers return.
    std::shared_ptr<Ad> ad = std::move(showing_);
    showing_.reset();
    if (!ad) return;
    ad->state_ = Ad::State::closed;
    if (auto* r = dynamic_cast<RewardedAd*>(ad.get())) {
        if (rewarded_watched) {
            // The reward is raised before the closed event, so a closed handler can rely on it
            // having been granted.
            record("RewardEarned", r);
            r->earned_reward.raise(AdReward{});
        }
        record("RewardedClosed", r);
        r->closed.raise();
    } else if (auto* i = dynamic_cast<InterstitialAd*>(ad.get())) {
        record("InterstitialClosed", i);
        i->closed.raise();
    }
}

void AdvertisingSdk::close_full_screen() {
    if (!showing_) return;
    bool rewarded = dynamic_cast<RewardedAd*>(showing_.get()) != nullptr;
    // Only a rewarded video that ran its full length pays out here. With 30 rewarded seconds,
    // closing at 12 gives the closed event alone.
    close_showing(rewarded && shown_for_ >= settings_.rewarded_seconds);
}

// Does nothing unless a rewarded video is on screen; the time already watched plays no part.
void AdvertisingSdk::finish_rewarded(bool watched) {
    if (showing_ && dynamic_cast<RewardedAd*>(showing_.get())) close_showing(watched);
}

// ---- time ----

void AdvertisingSdk::advance(double real_seconds) {
    clock_ += std::max(0.0, real_seconds);

    // Initialisations due now complete; one started by a completion callback waits for a later step.
    std::vector<PendingInit> inits_due;
    std::erase_if(inits_, [&](PendingInit& p) {
        // The small tolerance absorbs rounding in the summed clock: ten steps of 0.1 add up to
        // slightly less than 1.0 and must still reach a due time of 1.0.
        if (p.due < 0 || p.due > clock_ + 1e-9) return false;
        inits_due.push_back(std::move(p));
        return true;
    });
    for (auto& i : inits_due) finish_init(i);

    // Only work scheduled before this step runs now: a handler that reloads at zero latency
    // completes on the next step instead of looping here.
    std::uint64_t horizon = order_;
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.order > horizon || p.due > clock_ + 1e-9) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Runs by due time, not by request order: a load asked for at 0 with latency 2 comes after one
    // asked for at 1 with latency 0.5.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) p.run();

    // This follows the load handlers, so an ad shown by one of them already has this whole step
    // counted as viewing time.
    if (showing_) {
        shown_for_ += std::max(0.0, real_seconds);
        if (dynamic_cast<RewardedAd*>(showing_.get())) {
            // A viewer set not to watch leaves halfway: with 30 rewarded seconds the video closes
            // at 15 without the reward. An interstitial whose close time is zero or less stays
            // until it is closed or destroyed.
            double end = settings_.watch_rewarded ? settings_.rewarded_seconds : settings_.rewarded_seconds / 2;
            if (shown_for_ + 1e-9 >= end) close_showing(settings_.watch_rewarded);
        } else if (settings_.interstitial_close_after > 0 && shown_for_ + 1e-9 >= settings_.interstitial_close_after) {
            close_showing(false);
        }
    }
}

// ---- overlay ----

namespace {
// Ad sizes are in points of a phone screen about 360 points tall.
float points_scale(glm::vec2 screen) { return std::max(0.5f, std::min(screen.x, screen.y) / 360.0f); }
}  // namespace

OverlayRect banner_rect(AdSize size_code, int position, glm::vec2 screen) {
    float scale = points_scale(screen);
    // The size is worked out in points, scaled to pixels and limited to the screen. On a 720 by
    // 1280 screen the scale is 2, so 320 by 50 points becomes 640 by 100 pixels; at the bottom
    // centre that puts the left edge at 40 and the top at 1180.
    glm::vec2 size = glm::min(ad_size_points(size_code, screen / scale) * scale, screen);
    int p = valid_ad_position(position) ? position : ad_position::top;
    float x = (p == ad_position::top_left || p == ad_position::bottom_left)     ? 0.0f
              : (p == ad_position::top_right || p == ad_position::bottom_right) ? screen.x - size.x
                                                                                : (screen.x - size.x) / 2;
    float y = (p == ad_position::top || p == ad_position::top_left || p == ad_position::top_right) ? 0.0f
              : p == ad_position::centre ? (screen.y - size.y) / 2
                                         : screen.y - size.y;
    return {x, y, size.x, size.y};
}

// The full-screen panel must stay last, because click() treats later panels as lying on top.
std::vector<AdPanel> AdvertisingSdk::overlay(glm::vec2 screen) const {
    std::vector<AdPanel> out;
    float scale = points_scale(screen);
    for (const auto& b : banners_) {
        if (!b->on_screen()) continue;
        AdPanel panel;
        panel.kind = AdPanel::Kind::banner;
        panel.unit = b->unit();
        panel.rect = banner_rect(b->size(), b->position(), screen);
        panel.text = std::string("Test banner (") + ad_size_name(b->size()) + ")";
        out.push_back(std::move(panel));
    }
    if (showing_) {
        AdPanel panel;
        panel.unit = showing_->unit();
        panel.rect = {0, 0, screen.x, screen.y};
        panel.closable = true;
        // On a 720-pixel-wide screen at scale 2 the button is 96 pixels square with a margin of
        // 16, so it starts at x 608.
        float s = 48 * scale, m = 8 * scale;
        panel.close_button = {screen.x - s - m, m, s, s};
        if (dynamic_cast<RewardedAd*>(showing_.get())) {
            panel.kind = AdPanel::Kind::rewarded;
            panel.countdown = static_cast<float>(std::max(0.0, settings_.rewarded_seconds - shown_for_));
            // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time is over.
            panel.text = "Test rewarded video - reward in " + std::to_string(static_cast<int>(std::ceil(panel.countdown))) + " s";
            panel.close_text = "Skip";
        } else {
            panel.kind = AdPanel::Kind::interstitial;
            panel.text = "Test interstitial advertisement";
            panel.close_text = "X";
        }
        out.push_back(std::move(panel));
    }
    return out;
}

// Pass the same screen size as for drawing, or the close button tested here will not match the one
// shown.
bool AdvertisingSdk::click(glm::vec2 point, glm::vec2 screen) {
    auto panels = overlay(screen);
    // Goes from the topmost panel down and stops at the first hit. A banner takes the click
    // without further effect, and a full-screen ad takes it even outside its close button.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (!it->rect.contains(point)) continue;
        if (it->closable && it->close_button.contains(point)) close_full_screen();
        return true;
    }
    return false;
}

}  // namespace tf
