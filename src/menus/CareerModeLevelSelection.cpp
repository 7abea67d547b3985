/*
 * Draws the career list from the progress stored under "level" and raises that progress when a
 * purchase or a rewarded video grants more. The first frame seeds missing keys, enables the open
 * buttons, places the marker and, if the ads wrapper exists, starts a sequence that keeps offering
 * videos. Both grants write the new progress first and then redraw the locks, because the redraw
 * reads the stored value. The player's pick travels to the stage scene through "SelectedLevel".
 */
#include "menus/CareerModeLevelSelection.h"

#include "foundation/AdsManagerWrapper.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

namespace {
// The career list counts "level" as its highest open level, with two levels open before it exists.
int career_level() { return prefs().get_int(keys::level, 1); }

// Gives null for an index outside the list, so callers can pass indexes computed from progress
// unchecked: at progress 19 the video offer asks for entry 20.
SceneObject* element(const std::vector<Ref<SceneObject>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}
}  // namespace

void CareerModeLevelSelection::on_first_frame() {
    PreferenceStore& p = prefs();
    if (!p.has_key(keys::SelectedLevel)) p.set_int(keys::SelectedLevel, 0);
    if (!p.has_key(keys::AllLevelsUnlocked)) p.set_int(keys::AllLevelsUnlocked, 0);
    // The debug level has to be written before the locks and the default choice below, which both
    // read this key.
    if (engine().dev_environment && isDebugMode) p.set_int(keys::level, LevelNumber);
    UpdateLockImages();
    // "CareerModeLevel" counts from 1 and the markers from 0, so a missing key gives 1 - 1 = 0,
    // the first marker.
    UpdateSelectionImages(p.get_int(keys::CareerModeLevel, 1) - 1);
    // The highest open level becomes the default choice, replacing the one from an earlier visit.
    p.set_int(keys::SelectedLevel, career_level());
    if (career_level() <= last_level - 1 && InAppPanel) InAppPanel->set_active(true);
    if (p.get_int(keys::level) == last_level) p.set_int(keys::AllLevelsUnlocked, 1);
    if (AdsManagerWrapper::Instance) start_sequence(offer_videos(video_offer_interval));
}

// `val` counts from 0 and is stored as it comes; CareerStage clamps it to 0..19 when it reads it.
void CareerModeLevelSelection::SelectedLevel(int val) {
    prefs().set_int(keys::SelectedLevel, val);
    UpdateSelectionImages(val);
}

// Hiding all markers first leaves at most one shown; a value outside the list leaves none.
void CareerModeLevelSelection::UpdateSelectionImages(int val) {
    for (const Ref<SceneObject>& marker : SelectionImages)
        if (marker) marker->set_active(false);
    if (SceneObject* marker = element(SelectionImages, val)) marker->set_active(true);
}

// The bound is inclusive: progress 1 enables buttons 0 and 1. Buttons are never disabled here, so
// those above the progress keep the state the scene gave them.
void CareerModeLevelSelection::UpdateLockImages() {
    for (int i = 0; i <= career_level() && static_cast<std::size_t>(i) < LevelLocks.size(); ++i)
        if (SceneObject* lock = element(LevelLocks, i))
            if (Button* b = lock->get_component<Button>()) b->interactable = true;
}

void CareerModeLevelSelection::LockedLevel() {
    if (lockedLevelPanel) lockedLevelPanel->set_active(true);
}

void CareerModeLevelSelection::ActivateInAppPanel() {
    if (InAppPanel) InAppPanel->set_active(true);
}

void CareerModeLevelSelection::LevelPurchasedSucessFully() {
    PreferenceStore& p = prefs();
    p.set_int(keys::level, last_level);
    p.set_int(keys::AllLevelsUnlocked, 1);
    // A grant the player has earned must survive the app being killed.
    p.save();
    UpdateLockImages();
}

void CareerModeLevelSelection::GoToCareerMode() { engine().load_scene("Level4_CareerMode"); }

void CareerModeLevelSelection::ShowRewardedVideo() {
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    // The callback may run after this list is gone, so it holds a Ref and tests it instead of
    // capturing a bare `this`.
    Ref<CareerModeLevelSelection> self = this;
    ads->ShowRewardedVideo([self] {
        if (self) self->Reward();
    });
}

void CareerModeLevelSelection::Reward() {
    PreferenceStore& p = prefs();
    p.set_int(keys::level, career_level() + 1);
    UpdateLockImages();
    UpdateSelectionImages(p.get_int(keys::CareerModeLevel, 1));
    p.set_int(keys::AllLevelsUnlocked, 1);
    p.save();  // the video was watched for this level: it must survive the app being killed
}

// Once shown, a video button stays: nothing here hides one.
Sequence CareerModeLevelSelection::offer_videos(float interval) {
    // Progress is read afresh on each pass, so the offer follows a grant: progress 1 shows video
    // button 2, and after a reward the next pass shows button 3.
    for (;;) {
        const int level = career_level();
        if (SceneObject* video = element(WatchVideo, level + 1)) video->set_active(true);
        if (level >= 2)
            if (SceneObject* marker = element(SelectionImages, level)) marker->set_active(true);
        co_await wait(interval);
    }
}

TF_COMPONENT(CareerModeLevelSelection) {
    t.field("LevelLocks", &CareerModeLevelSelection::LevelLocks)
        .field("SelectionImages", &CareerModeLevelSelection::SelectionImages)
        .field("WatchVideo", &CareerModeLevelSelection::WatchVideo)
        .field("lockedLevelPanel", &CareerModeLevelSelection::lockedLevelPanel)
        .field("InAppPanel", &CareerModeLevelSelection::InAppPanel)
        .field("isDebugMode", &CareerModeLevelSelection::isDebugMode)
        .field("LevelNumber", &CareerModeLevelSelection::LevelNumber)
        .op("SelectedLevel", &CareerModeLevelSelection::SelectedLevel)
        .op("UpdateSelectionImages", &CareerModeLevelSelection::UpdateSelectionImages)
        .op("UpdateLockImages", &CareerModeLevelSelection::UpdateLockImages)
        .op("LockedLevel", &CareerModeLevelSelection::LockedLevel)
        .op("ActivateInAppPanel", &CareerModeLevelSelection::ActivateInAppPanel)
        .op("LevelPurchasedSucessFully", &CareerModeLevelSelection::LevelPurchasedSucessFully)
        .op("GoToCareerMode", &CareerModeLevelSelection::GoToCareerMode)
        .op("ShowRewardedVideo", &CareerModeLevelSelection::ShowRewardedVideo);
}

}  // namespace tf
