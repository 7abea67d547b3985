/*
 * Counts `mytime` down by game-time `dt` each frame and rewrites the label, until the time reaches
 * the expiry threshold. From then on the first frame latches `failSent` and sends "fail" to the
 * level controller; later frames do nothing.
 */
#include "shooting/TimerCounter.h"

#include <cmath>
#include <cstdio>

#include "platform/Game.h"
#include "shooting/Game_controller.h"

namespace tf {

namespace {
constexpr float kLevelSeconds = 150.0f;
// Expiry comes slightly above zero; the label already reads 00:00 there, since it rounds down.
constexpr float kExpired = 0.4f;
}  // namespace

void TimerCounter::on_first_frame() {
    // Replaces any value the field held before, and must come before `mytime` copies it.
    TimeForLevels = kLevelSeconds;
    instance = this;
    mytime = TimeForLevels;
}

std::string TimerCounter::label(float remaining) {
    const int minutes = static_cast<int>(std::floor(remaining / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(remaining, 60.0f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

void TimerCounter::on_frame() {
    if (mytime > kExpired) {
        mytime -= game_time().dt;
        TimerForMinutes = std::floor(mytime / 60.0f);
        TimerForSeconds = std::floor(std::fmod(mytime, 60.0f));
        if (Text* t = TimerMinutesText.get()) t->text = label(mytime);
        return;
    }
    // Once: a repeated "fail" would repeat its click and its analytics events every frame.
    if (failSent) return;
    // Latched even when no controller exists, so the command is not retried.
    failSent = true;
    if (Game_controller* gc = Game_controller::instance.get()) gc->Main_Manue("fail");
}

TF_COMPONENT(TimerCounter) {
    TF_FIELD(TimerMinutesText);
    TF_FIELD(TimeForLevels);
    TF_FIELD(mytime);
    TF_FIELD(TimerForMinutes);
    TF_FIELD(TimerForSeconds);
    TF_FIELD(failSent);
}

}  // namespace tf
