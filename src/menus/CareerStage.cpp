#include "menus/CareerStage.h"

#include <algorithm>
#include <string>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"
#include "shooting/Player_controller.h"

namespace tf {

namespace {
constexpr const char* career_list = "LevelSelection_CareerMode";
constexpr const char* stage_scene = "Level4_CareerMode";
}  // namespace

int CareerStage::stage_of(int selected) { return std::clamp(selected, 0, stage_count - 1); }

int CareerStage::progress_after_win(int progress, int won) {
    return std::max(progress, std::min(won + 1, stage_count - 1));
}

// The shooting controller plays "level" on its first frame, and the career keeps its progress in
// the same key. Creation runs for the whole scene before any first frame, so the key holds the
// stage's shooting level for exactly that first frame and gets the progress back at the first
// every-frame call (which comes after every first-frame call). Nothing saves during that frame,
// so a crash there leaves the stored progress as it was.
void CareerStage::on_create() {
    PreferenceStore& p = prefs();
    stage = stage_of(p.get_int(keys::SelectedLevel, 0));
    had_progress_ = p.has_key(keys::level);
    progress_ = p.get_int(keys::level);
    p.set_int(keys::level, stage % round_length);
}

void CareerStage::give_back_progress() {
    if (given_back_) return;
    given_back_ = true;
    PreferenceStore& p = prefs();
    if (had_progress_) p.set_int(keys::level, progress_);
    else p.delete_key(keys::level);
}

void CareerStage::on_frame() {
    if (!given_back_) {
        give_back_progress();
        if (stageText) stageText->text = "Stage " + std::to_string(stage + 1);
        if (nextButton && stage >= stage_count - 1) nextButton->set_active(false);
    }
    if (stage >= round_length) sharpen_rider();
    // The shooting controller shows the win panel; the stage sees it rather than hooking the ride.
    if (!won_ && completePanel && completePanel->active_in_scene()) record_win();
}

void CareerStage::on_destroy() { give_back_progress(); }

// The level's mission sets the rider's damage when its level root starts, a frame after the
// controller switches the root on; whenever the damage is not the one set here, it is a new base.
void CareerStage::sharpen_rider() {
    Player_controller* rider = Player_controller::Instance.get();
    if (!rider || rider->playerDamage == sharpened_) return;
    sharpened_ = rider->playerDamage * secondRoundDamage;
    rider->playerDamage = sharpened_;
}

void CareerStage::record_win() {
    won_ = true;
    PreferenceStore& p = prefs();
    p.set_int(keys::level, progress_after_win(p.get_int(keys::level, 1), stage));
    p.save();
}

void CareerStage::Next() {
    prefs().set_int(keys::SelectedLevel, stage_of(stage + 1));
    prefs().save();
    engine().time.set_time_scale(1.0f);
    engine().load_scene(stage_scene);
}

void CareerStage::Retry() {
    engine().time.set_time_scale(1.0f);
    engine().load_scene(stage_scene);
}

void CareerStage::CareerList() {
    engine().time.set_time_scale(1.0f);
    engine().load_scene(career_list);
}

TF_COMPONENT(CareerStage) {
    TF_FIELD(completePanel);
    TF_FIELD(nextButton);
    TF_FIELD(stageText);
    TF_FIELD(secondRoundDamage);
    TF_FIELD(stage);
    TF_OP(Next);
    TF_OP(Retry);
    TF_OP(CareerList);
}

}  // namespace tf
