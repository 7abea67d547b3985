/*
 * Decides which daily prize can be claimed and remembers the claim in the preference store.
 * configure() checks the list and hands it to set_prizes(), which keeps prizes_ sorted with one
 * entry per day. claim() relies on claimed_today() and next_day(), stores the day and time, and
 * then calls the handler. Both the check and the stored time use now(), so the debug day offset
 * moves them together.
 */
#include "platform/sdk/DailyRewardCalendar.h"

#include <algorithm>
#include <cstdint>

#include "platform/PreferenceStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace tf {

DailyRewardCalendar& daily_rewards() {
    static DailyRewardCalendar c;
    static const bool registered = [] {
        register_static_reset([] { c.reset(); });
        return true;
    }();
    (void)registered;
    return c;
}

DailyRewardCalendar::DailyRewardCalendar() : screen_(*this) {}

// Clears only what is in memory; the last claim stays in the preference store.
void DailyRewardCalendar::reset() {
    prizes_.clear();
    handler_ = nullptr;
    screen_.reset();
    store_ = nullptr;
    open_in_scene.clear();
}

void DailyRewardCalendar::configure(const nlohmann::json& list) {
    auto bad = [](const std::string& where, const std::string& what) {
        log::error("config.json: daily_rewards{}: {}", where, what);
    };
    std::vector<DailyPrize> prizes;
    if (!list.is_array()) {
        bad("", "expected a list of {\"day\": 1, \"kind\": \"Coins\", \"amount\": 100, \"picture\": \"...\"}, got " +
                    json_kind(list));
        // A value that is not a list leaves no prizes at all, so can_claim() is false until a new
        // list is set.
        set_prizes({});
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        // Errors name the entry by its index from 0, so a bad day in the second entry is reported
        // at daily_rewards/1/day. That entry is skipped and the rest are kept.
        std::string at = "/" + std::to_string(i);
        if (!e.is_object()) {
            bad(at, "expected an object, got " + json_kind(e));
            continue;
        }
        DailyPrize p;
        // The order of tests matters: presence before access, type before conversion, and the
        // range as a long long before the value is narrowed to int.
        if (!e.contains("day") || !e["day"].is_number_integer() || e["day"].get<long long>() < 1 ||
            e["day"].get<long long>() > 100000) {
            bad(at + "/day", "expected a day number from 1");
            continue;
        }
        p.day = e["day"].get<int>();
        if (!e.contains("kind") || !e["kind"].is_string()) {
            bad(at + "/kind", "expected a text such as \"Coins\" or \"Bike\"");
            continue;
        }
        p.kind = e["kind"].get<std::string>();
        // Amount, picture and label may be left out, which keeps the DailyPrize default. If one is
        // present but wrong, the whole entry is dropped.
        if (e.contains("amount")) {
            if (!e["amount"].is_number_integer() || e["amount"].get<long long>() < INT32_MIN ||
                e["amount"].get<long long>() > INT32_MAX) {
                bad(at + "/amount", "expected a whole number, got " + json_kind(e["amount"]));
                continue;
            }
            p.amount = e["amount"].get<int>();
        }
        if (e.contains("picture")) {
            if (!e["picture"].is_string()) {
                bad(at + "/picture", "expected the picture's name as text, got " + json_kind(e["picture"]));
                continue;
            }
            p.picture = e["picture"].get<std::string>();
        }
        if (e.contains("label")) {
            if (!e["label"].is_string()) {
                bad(at + "/label", "expected the tile's text, got " + json_kind(e["label"]));
                continue;
            }
            p.label = e["label"].get<std::string>();
        }
        prizes.push_back(std::move(p));
    }
    set_prizes(std::move(prizes));
}

void DailyRewardCalendar::set_prizes(std::vector<DailyPrize> prizes) {
    // Sorting puts equal days side by side, which std::unique needs, and its stability keeps the
    // one listed first in front. Days 2, 1, 2 become 1, 2, 2 and then 1, 2.
    std::stable_sort(prizes.begin(), prizes.end(), [](const DailyPrize& a, const DailyPrize& b) { return a.day < b.day; });
    auto dup = std::unique(prizes.begin(), prizes.end(), [](const DailyPrize& a, const DailyPrize& b) {
        return a.day == b.day;
    });
    if (dup != prizes.end()) log::error("daily rewards: a day is listed twice; the first of each is kept");
    prizes.erase(dup, prizes.end());
    prizes_ = std::move(prizes);
}

// The pointer refers into prizes_, so it must not be kept across set_prizes() or reset().
const DailyPrize* DailyRewardCalendar::prize(int day) const {
    for (const auto& p : prizes_)
        if (p.day == day) return &p;
    return nullptr;
}

// A store set on the calendar takes precedence over the engine's. The result is null when neither
// exists, and callers check for that.
PreferenceStore* DailyRewardCalendar::store() const {
    if (store_) return store_;
    Engine* e = engine_if_running();
    return e ? e->prefs : nullptr;
}

LocalTime DailyRewardCalendar::now() const {
    PreferenceStore* s = store();
    // The stored offset is in days: a value of 2 makes the calendar act as if it were the day
    // after tomorrow.
    return local_now().plus_days(s ? s->get_int(key_debug_time) : 0);
}

// Compares days, not hours passed since the claim. A missing store or time reads as unclaimed, so
// can_claim() and claim() test for the store themselves.
bool DailyRewardCalendar::claimed_today() const {
    PreferenceStore* s = store();
    if (!s || !s->has_key(key_last_reward_time)) return false;
    std::string text = s->get_string(key_last_reward_time);
    std::string why;
    auto last = parse_iso8601(text, &why);
    if (!last) {
        // A damaged record must not lock the calendar for good: the claim is allowed again.
        log::warn("daily rewards: stored {} {}; treated as no claim", key_last_reward_time, why);
        return false;
    }
    // A claim dated after today (the clock was set back) also counts as today's.
    return last->day() >= now().day();
}

bool DailyRewardCalendar::can_claim() const { return !prizes_.empty() && store() && !claimed_today(); }

// Gives the smallest listed day above the last one claimed, and starts over after the end. With
// days 1, 2 and 5, a claim of 2 leads to 5 and a claim of 5 leads back to 1. Missed dates do not
// restart the series.
int DailyRewardCalendar::next_day() const {
    if (prizes_.empty()) return 0;
    PreferenceStore* s = store();
    int last = s ? s->get_int(key_last_reward) : 0;
    for (const auto& p : prizes_)
        if (p.day > last) return p.day;
    return prizes_.front().day;
}

// Returns the claimed day, or 0 when refused; configure() accepts days from 1 up, so its days
// cannot be mistaken for a refusal.
int DailyRewardCalendar::claim() {
    PreferenceStore* s = store();
    if (prizes_.empty() || !s) {
        log::warn("daily rewards: claim refused: {}", prizes_.empty() ? "no prizes are configured" : "no preference store");
        return 0;
    }
    if (claimed_today()) {
        log::info("daily rewards: claim refused: today's reward was already claimed");
        return 0;
    }
    // Must be read before key_last_reward is written, because next_day() starts from that value.
    int day = next_day();
    s->set_int(key_last_reward, day);
    s->set_string(key_last_reward_time, to_iso8601(now()));
    // Saved before and after the handler: neither the claim nor the game's grant is lost to a crash.
    s->save();
    log::info("daily rewards: day {} claimed", day);
    if (handler_) {
        try {
            // The claim is already stored here, so can_claim() normally answers false inside the
            // handler. If the handler throws a standard exception, the claim stands and the day is
            // still returned.
            handler_(day);
        } catch (const std::exception& e) {
            log::error("daily rewards: the claim handler failed: {}", e.what());
        }
        s->save();
    }
    return day;
}

}  // namespace tf
