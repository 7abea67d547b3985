/*
 * Runs a level scene from its start to its result. The first frame branches on the active scene's
 * name; each branch reads its own saved key, bounds it with playable_level and stores it in
 * `level`, which the dressing, the labels and the analytics then read. After that each frame only
 * refreshes the elapsed label, and the rest arrives as command strings that Main_Manue looks up in
 * one table. The commands share two pieces of state: the time scale, 0 while paused or on a
 * result, and which panels are active, which also tells whether a ride is running or already
 * decided.
 */
#include "shooting/Game_controller.h"

#include <cmath>
#include <cstdio>

#include "foundation/AdsManagerWrapper.h"
#include "foundation/FbAnalytics.h"
#include "foundation/PrefKeys.h"
#include "menus/Main_Menu_Manager.h"
#include "foundation/SoundSetting.h"
#include "platform/Game.h"

namespace tf {

void Game_controller::on_create() {
    commands();  // the table is made as the scene loads, not by the first button in play
    // Assigned without a test, so the controller created last is the one `instance` refers to.
    instance = this;
    engine().focus_changed.subscribe(*this, &Game_controller::focus_changed);
}

// Leaving the window during a ride freezes it behind the pause panel, which stays up when the
// player comes back; resuming is theirs to do. Nobody is watching, so no advertisement is asked
// for (the "pause" button asks for two). The engine silences the audio while the window is away.
void Game_controller::focus_changed(bool focused) {
    // An active gameplay panel is the sign of a running ride. freeze_ride and both result commands
    // hide it, so losing the focus again while paused, or on a result panel, changes nothing.
    if (!focused && gamePlayManue && gamePlayManue->active_self()) freeze_ride();
}

// ---------------------------------------------------------------- start

void Game_controller::on_first_frame() {
    // A finished level leaves the time scale at 0 and next_command loads the scene without
    // restoring it, so the start has to.
    engine().time.set_time_scale(1.0f);
    set_audio_paused(false);
    if (engine().active_scene_name() == "Stunt mod") start_stunt_branch();
    else start_shooting_branch();
    // Must follow the branch, which sets `level`; before it the field does not yet hold the level
    // read from the saved key.
    dress_environment(level);
    if (TotalCoins) TotalCoins->text = std::to_string(prefs().get_int(keys::TotalCoins));
    start_sequence(level_box());
}

// With 10 levels a saved 10 gives 9 and a saved -1 gives 0. An empty list returns the saved value
// unchanged, which is why the callers still test the range before indexing. The stored key itself
// is not corrected here.
int Game_controller::playable_level(int saved) const {
    // A saved level past the list (after "next" on the last level) plays the last level rather
    // than an empty world; a negative one plays the first. The start takes this one index for the
    // world, its look, its track, its label and its analytics, so they cannot disagree.
    if (Levels.empty()) return saved;
    if (saved >= static_cast<int>(Levels.size())) return static_cast<int>(Levels.size()) - 1;
    return saved < 0 ? 0 : saved;
}

void Game_controller::start_stunt_branch() {
    prefs().set_int(keys::StuntMode, 1);
    level = playable_level(prefs().get_int(keys::SelectedLevel));
    if (level >= 0 && level < static_cast<int>(Levels.size())) set_active(Levels[static_cast<std::size_t>(level)], true);
    int track = stunt_track(level);
    // Covers both the -1 of a level without a track and a track list shorter than the table
    // expects.
    if (track >= 0 && track < static_cast<int>(leveels_track.size()))
        set_active(leveels_track[static_cast<std::size_t>(track)], true);
    if (FbAnalytics* fa = FbAnalytics::Instance()) fa->LogEvent(EventName("LevelStart_Adventure_mode", level));
    engine().time.set_time_scale(1.0f);
    if (prefs().get_int(keys::removeads) == 0) top_banner();
}

void Game_controller::start_shooting_branch() {
    level = playable_level(prefs().get_int(keys::level));
    if (FbAnalytics* fa = FbAnalytics::Instance()) fa->LogEvent(EventName("LevelStart_Shooting_mode", level));
    // Levels count from 0 in the store and in `Levels`, but from 1 on the label: level 0 reads
    // "Level 1".
    if (CurrentLevelText) CurrentLevelText->text = "Level " + std::to_string(level + 1);
    if (prefs().get_int(keys::removeads) == 0) top_banner();
    prefs().set_int(keys::inapp, 1);
    engine().time.set_time_scale(1.0f);
    if (level >= 0 && level < static_cast<int>(Levels.size())) set_active(Levels[static_cast<std::size_t>(level)], true);
    // The gameplay panel starts hidden in this branch, so focus_changed does not freeze the ride
    // until something shows it.
    set_active(gamePlayManue, false);
    // The zero point of the elapsed label: a clock of 100 here and 165.5 later shows 65.5 seconds,
    // as "1:5.50".
    starttime = engine().time.clock;
}

// Several levels share a track: levels 0 to 25 map onto elements 0 to 4 of `leveels_track`, for
// instance level 19 onto 2. A new stunt level needs a case here, or it starts without a track.
int Game_controller::stunt_track(int l) {
    switch (l) {
        case 0: case 2: case 14: case 15: return 0;
        case 1: return 1;
        case 3: case 4: case 5: case 6: case 19: case 23: return 2;
        case 7: case 8: case 9: case 16: case 17: case 20: case 24: case 25: return 3;
        case 10: case 11: case 12: case 13: case 18: case 21: case 22: return 4;
        default: return -1;
    }
}

void Game_controller::dress_environment(int lvl) {
    struct Look {
        int snow;  // 1 shown, 0 hidden
        int rain;
        int texture_set;
        bool base_map;
        int fog;   // 1..4
        int sky;   // 1..4
    };
    // Ten levels share five looks in pairs. Level 3, for example, gets rain without snow, texture
    // set 2 on the main texture, fogColor3 and skyBox3.
    Look look{};
    switch (lvl) {
        case 0: case 9: look = {1, 0, 3, false, 4, 4}; break;
        case 1: case 7: look = {0, 0, 1, true, 2, 1}; break;
        case 2: case 5: look = {0, 0, 1, false, 1, 1}; break;
        case 3: case 8: look = {0, 1, 2, false, 3, 3}; break;
        case 4: case 6: look = {0, 0, 2, false, 2, 2}; break;
        default: return;  // other levels leave the looks as they are
    }
    // Each effect is switched both ways, so the result does not depend on what the scene had
    // active beforehand.
    set_active(snowEffect, look.snow == 1);
    set_active(playerSnow, look.snow == 1);
    set_active(rainVfx, look.rain == 1);
    set_active(playerRainVfx, look.rain == 1);
    apply_texture_set(look.texture_set, look.base_map);
    const glm::vec4 fogs[] = {fogColor1, fogColor2, fogColor3, fogColor4};
    // Fog and sky are numbered from 1 in the table, hence the -1. A row outside 1 to 4 would read
    // past these arrays.
    scene_looks().fog.colour = fogs[look.fog - 1];
    const std::shared_ptr<Material> skies[] = {skyBox1, skyBox2, skyBox3, skyBox4};
    scene_looks().sky = skies[look.sky - 1];
}

// Set 1 picks the first texture, 2 the second and any other number the third. The materials are
// held by shared pointers, so a change shows on everything using the same material. An unassigned
// material is skipped, while an unassigned texture is still passed on.
void Game_controller::apply_texture_set(int set, bool through_base_map) {
    auto pick = [set](const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b,
                      const std::shared_ptr<Texture>& c) { return set == 1 ? a : set == 2 ? b : c; };
    auto apply = [through_base_map](const std::shared_ptr<Material>& m, const std::shared_ptr<Texture>& t) {
        if (!m) return;
        if (through_base_map) m->set_texture("_BaseMap", t);
        else m->set_main_texture(t);
    };
    apply(rockMaterial, pick(rocTexture1, rocTexture2, rocTexture3));
    apply(treeMaterial, pick(treeTexture1, treeTexture2, treeTexture3));
    apply(bushesMaterial, pick(bushesTexture1, bushesTexture2, bushesTexture3));
    apply(groundMaterial, pick(groundTexture1, groundTexture2, groundTexture3));
}

// A coroutine: it suspends at the wait instead of blocking the frame, and hides the box when it is
// resumed after 23 seconds.
Sequence Game_controller::level_box() {
    set_active(currentLevelBox, true);
    co_await wait_real(23.0);
    set_active(currentLevelBox, false);
}

// ---------------------------------------------------------------- every frame

void Game_controller::on_frame() { Timer_For_Shooting_mode(); }

std::string Game_controller::elapsed_label(double e) {
    // The cast drops the fraction before the division, so the minutes are whole: 125.25 gives 2,
    // and fmod leaves 5.25, printed as "2:5.25". Seconds below ten get no leading zero.
    long long minutes = static_cast<long long>(e) / 60;
    double seconds = std::fmod(e, 60.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld:%.2f", minutes, seconds);
    return buf;
}

void Game_controller::Timer_For_Shooting_mode() {
    if (timertext) timertext->text = elapsed_label(engine().time.clock - starttime);
}

void Game_controller::Timer_For_Shooting_mode_reset() {
    if (timertext) timertext->text = "00";
}

// ---------------------------------------------------------------- commands

void Game_controller::set_active(const Ref<SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}

void Game_controller::click() {
    if (clickEffect) clickEffect->Play();
}

// Does nothing without an ads manager. Like the two helpers below, it does not look at the
// `removeads` key; that decision lies with the caller.
void Game_controller::top_banner() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->ShowBanner(0, AdSize::smart_banner);
}

void Game_controller::corner_rectangle() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->ShowBanner(5, AdSize::medium_rectangle);
}

void Game_controller::show_interstitial() {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get()) ads->ShowInterstitial();
}

const CommandTable<Game_controller>& Game_controller::commands() {
    // A function-local static, built once on the first call and shared by all controllers. The
    // strings are what callers pass to Main_Manue, so correcting an odd spelling here would cut
    // off whoever sends it.
    static const CommandTable<Game_controller> table{
        {"pause", &Game_controller::pause_command},
        {"resume", &Game_controller::resume_command},
        {"setting", &Game_controller::setting_command},
        {"closesetting", &Game_controller::closesetting_command},
        {"home", &Game_controller::home_command},
        {"level_Selction_panel_Simple_mode", &Game_controller::level_selection_simple_command},
        {"level_Selction_panel_Stunt_mode", &Game_controller::level_selection_stunt_command},
        {"retry", &Game_controller::retry_command},
        {"retry_for_stunt_mode", &Game_controller::retry_stunt_command},
        {"next", &Game_controller::next_command},
        {"next_Stunt_mode", &Game_controller::next_stunt_command},
        {"collect", &Game_controller::collect_command},
        {"complete", &Game_controller::complete_command},
        {"fail", &Game_controller::fail_command},
        {"exit", &Game_controller::exit_command},
    };
    return table;
}

void Game_controller::Main_Manue(std::string s) { commands().run(*this, s); }

namespace {
// Read from the store on every call instead of being cached, so a change made during a ride counts
// from the next command.
bool ads_on() { return prefs().get_int(keys::removeads) == 0; }
}  // namespace

// Shared by the pause button and the loss of focus, so the click and the advertisements stay in
// pause_command. Hiding the gameplay panel is also what keeps focus_changed from freezing twice.
void Game_controller::freeze_ride() {
    set_active(gamePlayManue, false);
    set_active(pauseManue, true);
    set_active(playerSounds, false);
    engine().time.set_time_scale(0.0f);
}

void Game_controller::pause_command() {
    freeze_ride();
    click();
    if (ads_on()) {
        show_interstitial();
        corner_rectangle();
    }
}

// Undoes each step of freeze_ride; a step added there needs its counterpart here. Showing the
// gameplay panel again also lets the next loss of focus pause the ride.
void Game_controller::resume_command() {
    if (ads_on()) top_banner();
    set_active(playerSounds, true);
    engine().time.set_time_scale(1.0f);
    set_active(gamePlayManue, true);
    set_active(pauseManue, false);
    click();
}

void Game_controller::setting_command() {
    set_active(settingManue, true);
    click();
}

void Game_controller::closesetting_command() {
    set_active(settingManue, false);
    click();
}

void Game_controller::home_command() {
    engine().time.set_time_scale(1.0f);
    show_interstitial();
    if (ads_on()) top_banner();
    // A static, so the value outlives this scene and is there for the next one. It is set before
    // the load is requested; level_selection_simple_command passes 2 the same way.
    Main_Menu_Manager::val = 0;
    engine().load_scene("Main Manue");
    click();
}

void Game_controller::level_selection_simple_command() {
    show_interstitial();
    if (ads_on()) top_banner();
    engine().time.set_time_scale(1.0f);
    Main_Menu_Manager::val = 2;
    engine().load_scene("Main Manue");
    click();
}

void Game_controller::level_selection_stunt_command() {
    show_interstitial();
    if (ads_on()) top_banner();
    engine().time.set_time_scale(1.0f);
    engine().load_scene("LevelSelection_StuntMode");
    click();
}

// Leaves the saved level alone, so the reloaded scene starts the same level again.
void Game_controller::retry_command() {
    if (ads_on()) top_banner();
    engine().time.set_time_scale(1.0f);
    engine().load_scene("Gameplay");
    click();
}

void Game_controller::retry_stunt_command() {
    if (ads_on()) top_banner();
    engine().time.set_time_scale(1.0f);
    engine().load_scene("Stunt mod");
    click();
}

void Game_controller::next_command() {
    // Advances the saved key, not `level`: the reloaded scene reads the key in
    // start_shooting_branch, so a saved 3 starts level 4. Saved at once, before the scene is
    // replaced.
    prefs().set_int(keys::level, prefs().get_int(keys::level) + 1);
    prefs().save();
    engine().load_scene("Gameplay");
    click();
}

void Game_controller::next_stunt_command() {
    engine().load_scene("LevelSelection_StuntMode");
    engine().time.set_time_scale(1.0f);
}

void Game_controller::collect_command() { click(); }

bool Game_controller::result_shown() const {
    // An unassigned panel counts as not shown, so in a scene without result panels the guard never
    // closes.
    auto up = [](const Ref<SceneObject>& o) { return o && o->active_self(); };
    return up(completeManue) || up(failManue);
}

void Game_controller::complete_command() {
    // Has to come before the panel is shown, since the active panel is itself the record that a
    // result was given. Whichever of "complete" and "fail" arrives first wins.
    if (result_shown()) return;
    engine().time.set_time_scale(0.0f);
    set_active(completeManue, true);
    // With 10 levels, level 9 hides the button. The empty test matters because an empty list would
    // make the limit -1, and level 0 would then pass for the last one.
    if (!Levels.empty() && level >= static_cast<int>(Levels.size()) - 1) set_active(nextButton, false);
    set_active(gamePlayManue, false);
    set_active(playerSounds, false);
    if (CoinManagerAudioSource) CoinManagerAudioSource->Stop();
    click();
    set_active(MapCamera, false);
    if (FbAnalytics* fa = FbAnalytics::Instance()) fa->LogEvent(EventName("Shooting_mode_LevelComplete_", level));
}

void Game_controller::fail_command() {
    if (result_shown()) return;
    engine().time.set_time_scale(0.0f);
    set_active(gamePlayManue, false);
    set_active(failManue, true);
    if (CoinManagerAudioSource) CoinManagerAudioSource->Stop();
    click();
    set_active(MapCamera, false);
    if (FbAnalytics* fa = FbAnalytics::Instance()) {
        fa->LogEvent(EventName("Shooting_mode_LevelFailed_", level));
        fa->LogEvent(EventName("Adventure_mode_LevelFailed_Stunt", level));
    }
}

void Game_controller::exit_command() {
    app_services().quit();
    click();
}

void Game_controller::Sound() {
    click();
    toggle_sound_setting();
}

// The code above never assigns the panels, labels, materials or textures and relies on these
// registrations to have them filled, so a new reference needs its line here. `starttime` is left
// out, being set only during play.
TF_COMPONENT(Game_controller) {
    TF_FIELD(Levels);
    TF_FIELD(leveels_track);
    TF_FIELD(level);
    TF_FIELD(gamePlayManue);
    TF_FIELD(startPanel);
    TF_FIELD(pauseManue);
    TF_FIELD(settingManue);
    TF_FIELD(completeManue);
    TF_FIELD(failManue);
    TF_FIELD(victoryStage);
    TF_FIELD(MapCamera);
    TF_FIELD(currentLevelBox);
    TF_FIELD(Player);
    TF_FIELD(playerSounds);
    TF_FIELD(nextButton);
    TF_FIELD(timertext);
    TF_FIELD(TotalCoins);
    TF_FIELD(CurrentLevelText);
    TF_FIELD(clickEffect);
    TF_FIELD(CoinManagerAudioSource);
    TF_FIELD(snowEffect);
    TF_FIELD(playerSnow);
    TF_FIELD(rainVfx);
    TF_FIELD(playerRainVfx);
    TF_FIELD(rockMaterial);
    TF_FIELD(treeMaterial);
    TF_FIELD(bushesMaterial);
    TF_FIELD(groundMaterial);
    TF_FIELD(rocTexture1);
    TF_FIELD(rocTexture2);
    TF_FIELD(rocTexture3);
    TF_FIELD(treeTexture1);
    TF_FIELD(treeTexture2);
    TF_FIELD(treeTexture3);
    TF_FIELD(bushesTexture1);
    TF_FIELD(bushesTexture2);
    TF_FIELD(bushesTexture3);
    TF_FIELD(groundTexture1);
    TF_FIELD(groundTexture2);
    TF_FIELD(groundTexture3);
    TF_FIELD(fogColor1);
    TF_FIELD(fogColor2);
    TF_FIELD(fogColor3);
    TF_FIELD(fogColor4);
    TF_FIELD(skyBox1);
    TF_FIELD(skyBox2);
    TF_FIELD(skyBox3);
    TF_FIELD(skyBox4);
    TF_OP(Main_Manue);
    TF_OP(Sound);
    TF_OP(Timer_For_Shooting_mode);
    TF_OP(Timer_For_Shooting_mode_reset);
}

}  // namespace tf
