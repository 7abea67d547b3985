/*
 * Runs the stunt level list: the first frame prepares the preferences and shows panel 0, a tap on
 * a level stores the choice, and a text command then starts the level or leaves. selectedLevel
 * writes the choice to both selected_level and the preferences, and select_command copies
 * selected_level into currentLevel, so without a choice level 0 is stored. The panels exclude each
 * other, because show_panel switches one index on and the others off.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "foundation/AdsManagerWrapper.h"
#include "foundation/AudioManager.h"
#include "foundation/FbAnalytics.h"
#include "foundation/PrefKeys.h"
#include "menus/InappPopUps.h"
#include "menus/Main_Menu_Manager.h"
#include "platform/Game.h"

namespace tf {

void LevelSelection::on_first_frame() {
    PreferenceStore& p = prefs();
    // Written first because the background swap below tests this key; entering this list is what
    // turns the mode to stunt.
    p.set_int(keys::StuntMode, 1);
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) {
        ads->HideBanner();
        ads->ShowBanner(ad_position::top, AdSize::smart_banner);
    }
    log::debug("level selection: StuntLevel {}", p.get_int(keys::StuntLevel));
    log::debug("level selection: StuntMode {}", p.get_int(keys::StuntMode));
    engine().time.set_time_scale(1.0f);
    // The offer comes up on each visit until RemoveAdsOffer stores 1 under InappOffer.
    if (p.get_int(keys::InappOffer) == 0 && inapp_offer) inapp_offer->PopUp(2, true);
    // Seeds the key only when it is absent, so progress already stored is kept.
    if (!p.has_key(keys::mode1Level)) {
        p.set_int(keys::mode1Level, 1);
        p.save();
    }
    if (p.get_int(keys::StuntMode) == 1)
        for (const Ref<Image>& bg : backGroundImages)
            if (bg) bg->sprite = StuntModeBg;
    if (music_source) music_source->mute = p.get_int(keys::music) != 0;
    if (sound_source) sound_source->mute = p.get_int(keys::sound) != 0;
    show_panel(0);
    selected_level = 0;
}

// With StuntLevel at 7, choosing 3 leaves it at 7 and choosing 9 raises it to 9, while
// SelectedLevel takes the chosen value in both cases.
void LevelSelection::selectedLevel(int val) {
    PreferenceStore& p = prefs();
    selected_level = val;
    chosen_ = true;
    p.delete_key(keys::SelectedLevel);
    p.set_int(keys::SelectedLevel, val);
    // "StuntLevel" is the frontier every lock is drawn from: replaying an earlier level must not
    // lock again what was earned, paid for or unlocked by video.
    p.set_int(keys::StuntLevel, std::max(p.get_int(keys::StuntLevel), val));
    p.save();
    // The sign is tested before the cast, since a negative int would turn into a huge index; a
    // value outside the list selects no button.
    if (val >= 0 && static_cast<std::size_t>(val) < levels.size() && levels[static_cast<std::size_t>(val)])
        if (Button* b = levels[static_cast<std::size_t>(val)]->get_component<Button>()) b->select();
    if (playBtn)
        if (Button* b = playBtn->get_component<Button>()) b->interactable = p.get_int(keys::StuntLevel) >= val;
    if (FbAnalytics* fa = FbAnalytics::Instance())
        fa->LogEvent("SelectedLevel_St" + std::to_string(p.get_int(keys::SelectedLevel)));
    log::debug("level selection: level {} selected", val);
}

void LevelSelection::levelLocked() { show_panel(1); }

void LevelSelection::btnEvent(std::string name) {
    static const CommandTable<LevelSelection> commands{
        {"ok", &LevelSelection::ok_command},
        {"select", &LevelSelection::select_command},
        {"exit", &LevelSelection::exit_command},
    };
    commands.run(*this, name);
}

void LevelSelection::RemoveAdsOffer() { prefs().set_int(keys::InappOffer, 1); }

// An index past the list matches no panel and so switches all of them off.
void LevelSelection::show_panel(std::size_t index) {
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (panels[i]) panels[i]->set_active(i == index);
}

void LevelSelection::click() {
    if (audioManager) audioManager->PlayOnClick();
}

void LevelSelection::ok_command() { show_panel(0); }

void LevelSelection::select_command() {
    // Stored before the scene is requested, so the choice is in place for whatever the load
    // starts.
    prefs().set_int(keys::currentLevel, selected_level);
    click();
    engine().load_scene("Stunt mod");
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) {
        ads->HideBanner();
        ads->ShowCpinterstitial();
    }
    if (myNewLoading) myNewLoading->set_active(true);
}

void LevelSelection::exit_command() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->HideBanner();
    click();
    engine().load_scene("Main Manue");
    // The static outlives this scene: 1 makes the main menu's first frame open mode selection.
    Main_Menu_Manager::val = 1;
}

TF_COMPONENT(LevelSelection) {
    t.field("inapp_offer", &LevelSelection::inapp_offer)
        .field("levels", &LevelSelection::levels)
        .field("panels", &LevelSelection::panels)
        .field("backGroundImages", &LevelSelection::backGroundImages)
        .field("StuntModeBg", &LevelSelection::StuntModeBg)
        .field("sound_source", &LevelSelection::sound_source)
        .field("music_source", &LevelSelection::music_source)
        .field("audioManager", &LevelSelection::audioManager)
        .field("playBtn", &LevelSelection::playBtn)
        .field("myNewLoading", &LevelSelection::myNewLoading)
        .op("selectedLevel", &LevelSelection::selectedLevel)
        .op("levelLocked", &LevelSelection::levelLocked)
        .op("btnEvent", &LevelSelection::btnEvent)
        .op("RemoveAdsOffer", &LevelSelection::RemoveAdsOffer);
}

}  // namespace tf
