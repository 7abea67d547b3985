#pragma once
// The game's side of the daily reward calendar: the claim handler grants the claimed day's prize
// to the player's progress, shows it on the calendar's reward panel and schedules tomorrow's
// reminder. It is hooked into the calendar whenever an app starts, so a claim works in any scene.
#include <string>

namespace tf {

class DailyRewardClaim {
public:
    static void claim(int day);
    // The reward panel's text for a prize.
    static std::string reward_text(const std::string& kind, int amount);
    // The reminder's channel: "notification_channel" of the build configuration.
    static std::string channel();
};

}  // namespace tf
