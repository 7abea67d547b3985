#pragma once
// The level countdown: 150 seconds of game time in a "mm:ss" label, then "fail" to the level
// controller. It sits in the HUD, so it runs while the player rides and stands still through the
// opening, the pause and the ending, which hide the HUD.
#include <string>

#include "platform/Game.h"

namespace tf {

class Text;

class TimerCounter : public Component {
public:
    TF_STATIC(TimerCounter, Ref<TimerCounter>, instance);

    Ref<Text> TimerMinutesText;
    float TimeForLevels = 120.0f;

    void on_first_frame() override;
    void on_frame() override;

    // "mm:ss" of the remaining time: both at least two digits (149.98 s shows 02:29).
    static std::string label(float remaining);

    // Readable by scripts.
    float mytime = 0.0f;
    float TimerForMinutes = 0.0f, TimerForSeconds = 0.0f;
    bool failSent = false;
};

}  // namespace tf
