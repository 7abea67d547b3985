/*
 * Offers a level unlock for watching a rewarded video and grants it. The panel starts closed, and
 * LockLevelRVPanel opens it with the number of the level on offer. showRewardedVideo starts the
 * ad, whose callback goes through GiveReward to onRewardedVideoComplete, which raises the stored
 * level, saves and loads a level selection scene. StuntMode is read afresh at the offer and at the
 * reward, so it has to stay the same in between for both to concern one mode.
 */
#include "monetisation/RewardedLevel_.h"

#include "foundation/AdsManagerWrapper.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void RewardedLevel_::on_first_frame() { LockLevelRVPanel(false); }

void RewardedLevel_::on_frame() {
    if (engine().input.key_down("v")) onRewardedVideoComplete();
}

int RewardedLevel_::offered_level() {
    const PreferenceStore& p = prefs();
    // In the stunt mode the reward opens "StuntLevel" + 1, shown counted from 1.
    if (p.get_int(keys::StuntMode) == 1) return p.get_int(keys::StuntLevel) + 2;
    switch (p.get_int(keys::currentMode)) {
    // With mode1Level at 4 the reward stores 5, shown as level 6; an unset key offers level 2.
    case 0: return p.get_int(keys::mode1Level) + 2;
    case 1: return p.get_int(keys::mode2Level) + 2;
    default: return 0;
    }
}

void RewardedLevel_::LockLevelRVPanel(bool shouldOpen) {
    // The text is refreshed on opening only, before the panel appears; closing leaves it alone.
    if (shouldOpen && levelRvPanelText)
        levelRvPanelText->set_text("WATCH A SHORT VIDEO AD TO UNLOCK LEVEL " + std::to_string(offered_level()));
    if (levelRvPanel) levelRvPanel->set_active(shouldOpen);
}

void RewardedLevel_::showRewardedVideo() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The callback may run after this component has gone, so it holds a reference and tests it
    // before giving the reward.
    Ref<RewardedLevel_> self = this;
    ads->ShowRewardedVideo([self] {
        if (self) self->GiveReward();
    });
}

void RewardedLevel_::showVideo() { showRewardedVideo(); }

void RewardedLevel_::GiveReward() { onRewardedVideoComplete(); }

void RewardedLevel_::onRewardedVideoComplete() {
    PreferenceStore& p = prefs();
    const bool stunt = p.get_int(keys::StuntMode, 0) == 1;
    const char* key = stunt ? keys::StuntLevel : keys::mode1Level;
    // An unset key counts as 0, so the first reward stores 1.
    p.set_int(key, p.get_int(key) + 1);
    // The reload below may be cut short by the app being killed; the earned level must not be.
    p.save();
    engine().load_scene(stunt ? "LevelSelection_StuntMode" : "LevelSelection");
    log::debug("rewarded level unlock: {} mode", stunt ? "stunt" : "classic");
}

void RewardedLevel_::onRewardedVideoFailToShow() {
    if (video_not_available) video_not_available->set_active(true);
}

void RewardedLevel_::btnEvent() {
    if (video_not_available) video_not_available->set_active(false);
}

TF_COMPONENT(RewardedLevel_) {
    t.field("video_not_available", &RewardedLevel_::video_not_available)
        .field("levelRvPanel", &RewardedLevel_::levelRvPanel)
        .field("levelRvPanelText", &RewardedLevel_::levelRvPanelText)
        .op("LockLevelRVPanel", &RewardedLevel_::LockLevelRVPanel)
        .op("showRewardedVideo", &RewardedLevel_::showRewardedVideo)
        .op("showVideo", &RewardedLevel_::showVideo)
        .op("GiveReward", &RewardedLevel_::GiveReward)
        .op("onRewardedVideoComplete", &RewardedLevel_::onRewardedVideoComplete)
        .op("onRewardedVideoFailToShow", &RewardedLevel_::onRewardedVideoFailToShow)
        .op("btnEvent", &RewardedLevel_::btnEvent);
}

}  // namespace tf
