#include "stunt/StuntModeCompleteTrigger.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"
#include "shooting/Game_controller.h"
#include "shooting/Player_controller.h"

namespace tf {

namespace {
constexpr double kCelebrationSeconds = 16.0;

// A stored balance near the top of the range must not wrap round to a debt.
std::int32_t credited(std::int32_t balance, int amount) {
    std::int64_t sum = std::int64_t{balance} + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void StuntModeCompleteTrigger::on_trigger_enter(Collider& other) {
    if (finished_ || other.object().root()->tag != "Player") return;
    finished_ = true;
    if (Player_controller* rider = Player_controller::Instance.get()) rider->slow_down_Bike_speed();
    if (Game_controller* gc = Game_controller::instance.get())
        if (SceneObject* stage = gc->victoryStage.get()) stage->set_active(true);
    if (SceneObject* controls = Control_canvas.get()) controls->set_active(false);
    if (SceneObject* cam = cinematicCamraStart_for_victory.get()) cam->set_active(true);
    start_sequence(celebration());
}

Sequence StuntModeCompleteTrigger::celebration() {
    co_await wait(kCelebrationSeconds);
    if (SceneObject* panel = win_panel.get()) panel->set_active(true);
    PreferenceStore& store = prefs();
    int frontier = store.get_int(keys::StuntLevel, 0);
    analytics().log_event(EventName("CompleteLevel", static_cast<long long>(frontier) + 1, "Adventure_mode"));
    log::debug("stunt level {} complete (frontier {})", LevelNumber, frontier);
    if (frontier != LevelNumber) co_return;
    // The reward goes to the coin wallet, and only for the level that opens the next one: a
    // replay of an open level pays nothing.
    store.set_int(keys::TotalCoins, credited(store.get_int(keys::TotalCoins, 0), LevelReward));
    store.set_int(keys::StuntLevel, credited(frontier, 1));
    // Saved at once: the next level must stay open even if the app is killed on the win panel.
    store.save();
}

TF_COMPONENT(StuntModeCompleteTrigger) {
    TF_FIELD(LevelNumber);
    TF_FIELD(LevelReward);
    TF_FIELD(win_panel);
    TF_FIELD(Control_canvas);
    TF_FIELD(cinematicCamraStart_for_victory);
}

}  // namespace tf
