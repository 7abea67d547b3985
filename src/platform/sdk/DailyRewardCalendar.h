#pragma once
// The daily reward calendar stand-in: a prize list from the configuration ("daily_rewards"), one
// claim per calendar day of the player's local clock, its own preference keys, its screen, and a
// hook that calls the game's claim handler with the claimed day once the claim is recorded. Game
// code reaches it with tf::daily_rewards().
//
// Days run through the prize list in order and start again after the last prize; a missed day
// does not reset the run. "DebugTime" moves the calendar's clock by whole days so a developer can
// step through the prizes.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/DailyRewardScreen.h"
#include "platform/sdk/LocalTime.h"

namespace tf {

class PreferenceStore;

struct DailyPrize {
    int day = 0;
    std::string kind;  // "Coins", "Bike" or another
    int amount = 0;
    std::string picture;
    std::string label;  // what the prize's tile says; empty: the amount and the kind
};

class DailyRewardCalendar {
public:
    static constexpr const char* key_last_reward = "LastReward";          // int: the last claimed day
    static constexpr const char* key_last_reward_time = "LastRewardTime"; // text: ISO 8601 claim time
    static constexpr const char* key_debug_time = "DebugTime";            // int: days added to the clock

    using ClaimHandler = std::function<void(int day)>;

    DailyRewardCalendar();
    DailyRewardCalendar(const DailyRewardCalendar&) = delete;
    DailyRewardCalendar& operator=(const DailyRewardCalendar&) = delete;

    // Reads the prize list; bad entries are skipped with a log line naming them.
    void configure(const nlohmann::json& prize_list);
    void set_prizes(std::vector<DailyPrize> prizes);  // sorted by day; later duplicates dropped
    const std::vector<DailyPrize>& prizes() const { return prizes_; }
    const DailyPrize* prize(int day) const;

    // The calendar's clock: local time moved by "DebugTime" days.
    LocalTime now() const;
    bool claimed_today() const;
    bool can_claim() const;  // a prize list, a store, and no claim yet today
    int next_day() const;    // the day a claim now gives; 0 without prizes

    // Records today's claim ("LastReward", "LastRewardTime", saved at once), then calls the claim
    // handler with the day. Returns the day, or 0 when refused (already claimed today, no prizes).
    int claim();

    // The handler usually belongs to a component: capture a Ref and test it, since the calendar
    // outlives scenes. Setting an empty function removes it.
    void set_claim_handler(ClaimHandler handler) { handler_ = std::move(handler); }
    bool has_claim_handler() const { return static_cast<bool>(handler_); }

    DailyRewardScreen& screen() { return screen_; }
    // Scene whose load opens the screen when a claim is available (empty: only open() does).
    std::string open_in_scene;

    void set_store(PreferenceStore* store) { store_ = store; }  // tests; otherwise the app's store
    void reset();

private:
    PreferenceStore* store() const;

    std::vector<DailyPrize> prizes_;
    ClaimHandler handler_;
    DailyRewardScreen screen_;
    PreferenceStore* store_ = nullptr;
};

DailyRewardCalendar& daily_rewards();

}  // namespace tf
