/*
 * Turns a claimed calendar day into progress. An engine module installs the claim handler, which
 * schedules the reminder, opens the reward panel, looks up the prize, writes coins or bike
 * ownership to the preferences and finally sets the panel's text. An existing garage is updated
 * along with the stored key, so its list agrees with the store.
 */
#include "menus/DailyRewardClaim.h"

#include <memory>

#include "foundation/PrefKeys.h"
#include "menus/Bike_Customization.h"
#include "menus/Coins.h"
#include "platform/Game.h"

namespace tf {

namespace {
constexpr const char* fallback_channel = "2222";
}

std::string DailyRewardClaim::channel() {
    const auto& config = app_config();
    if (config.contains("notification_channel") && config["notification_channel"].is_string())
        return config["notification_channel"].get<std::string>();
    log::warn("config.json: notification_channel: missing or not a text; the reminder uses channel {}", fallback_channel);
    return fallback_channel;
}

std::string DailyRewardClaim::reward_text(const std::string& kind, int amount) {
    // An amount below 1 is left out: 50 "Coins" reads "You got 50 Coins!", while 0 reads "You got
    // Coins!".
    if (amount >= 1) return "You got " + std::to_string(amount) + " " + kind + "!";
    return "You got " + kind + "!";
}

void DailyRewardClaim::claim(int day) {
    DailyRewardCalendar& calendar = daily_rewards();
    // Scheduled before the prize lookup, so a day without a prize still gets its reminder, 24
    // hours after the claim.
    notifications().schedule("Daily Reward", "Come back and Claim Your Daily Reward", local_now().plus_minutes(1440),
                             channel());
    DailyRewardScreen& screen = calendar.screen();
    screen.show_reward_panel();
    const DailyPrize* prize = calendar.prize(day);
    if (!prize) {
        log::error("daily reward: no prize for day {}", day);
        return;
    }
    screen.set_reward_picture(prize->picture);
    if (prize->kind == "Coins") {
        add_coins(prize->amount);
    } else if (prize->kind == "Bike") {
        // The calendar's own key is kept as it always was; the bike's own key is what the garage
        // reads, so the prized bike is really owned.
        prefs().set_int(keys::bikeunlock + std::string("1") + std::to_string(prize->amount), 1);
        add_coins(prize->amount);
        Bike_Customization* garage = Bike_Customization::Instance.get();
        // Without a garage the number of bikes is unknown, so any number from 1 up is accepted;
        // with five bikes only 1 to 4 pass.
        if (prize->amount >= 1 && (!garage || prize->amount < garage->bike_count())) {
            prefs().set_int(keys::numbered(keys::bikeunlock, prize->amount), 1);
            if (garage) garage->set_owned(prize->amount);
        } else {
            log::warn("daily reward: bike {} is not in the garage", prize->amount);
        }
        if (garage) garage->functions();
    }
    screen.set_reward_text(reward_text(prize->kind, prize->amount));
}

namespace {
// Hooks the claim handler into the calendar for every app run (the calendar drops it on a reset).
class DailyRewardHook : public EngineSystem {
public:
    DailyRewardHook() { daily_rewards().set_claim_handler(&DailyRewardClaim::claim); }
    ~DailyRewardHook() override { daily_rewards().set_claim_handler(nullptr); }
};

// This constant exists for its initialiser, which registers the module during static
// initialisation.
const bool daily_reward_claim_registered = [] {
    register_engine_module("daily_reward_claim", [](Engine&) { return std::make_unique<DailyRewardHook>(); });
    return true;
}();
}  // namespace

}  // namespace tf
