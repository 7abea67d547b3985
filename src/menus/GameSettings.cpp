/*
 * Keeps the volume and display choices in step between the settings panel, the running app and the
 * preferences. Volumes are stored by the slider actions themselves, while the display toggles only
 * flip a flag on the app services. The StoredSettings module applies the stored values once per
 * run, then compares the flags at each frame's end and saves a change. The panel's labels are
 * refreshed every frame from the live state.
 */
#include "menus/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

namespace {
// Clamps before rounding, so 0.756 gives 76 and 1.2 gives 100.
int percent(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 100.0f)); }

// Stores a slider's value in whole percent and returns what was stored as a fraction, so this run
// hears exactly what the next one will.
float store_volume(const char* key, float v) {
    prefs().set_int(key, percent(v));
    prefs().save();
    return static_cast<float>(percent(v)) / 100.0f;
}
}  // namespace

float GameSettings::stored_volume(const char* key) {
    // A missing key means full volume. A stored 250 is used as 1.0 after a warning, but the stored
    // number itself is not rewritten.
    const int stored = prefs().get_int(key, 100);
    if (stored < 0 || stored > 100)
        log::warn("stored {} is {}; it should be a percentage from 0 to 100, so {} is used", key, stored,
                  std::clamp(stored, 0, 100));
    return static_cast<float>(std::clamp(stored, 0, 100)) / 100.0f;
}

void GameSettings::apply_stored() {
    audio().music_volume = stored_volume(keys::musicVolume);
    audio().effects_volume = stored_volume(keys::effectsVolume);
    AppServices& app = app_services();
    // The flags may already carry a command-line choice. With "or", a stored 0 cannot undo forced
    // full screen; with "and" below, a stored 1 cannot bring back vsync that was switched off.
    app.fullscreen = app.fullscreen || prefs().get_int(keys::fullscreen) == 1;
    app.vsync = app.vsync && prefs().get_int(keys::vsync, 1) != 0;
}

void GameSettings::on_first_frame() {
    loading_ = true;
    if (musicSlider) musicSlider->set_value(audio().music_volume);
    if (effectsSlider) effectsSlider->set_value(audio().effects_volume);
    loading_ = false;
    // Fills the labels at once from the same values the sliders were just given.
    on_frame();
}

void GameSettings::show_state(const Ref<Text>& label, bool on) const {
    if (!label) return;
    label->text = on ? "ON" : "OFF";
    label->colour = on ? onColour : offColour;
}

void GameSettings::on_frame() {
    // Any value but 0 means the sound is off.
    const bool sound_on = prefs().get_int(keys::sound) == 0;
    // Polled every frame, so a change made elsewhere, such as the menu's Sound toggle, takes
    // effect without a notification.
    if (menuMusic) menuMusic->mute = !sound_on;
    show_state(soundState, sound_on);
    show_state(fullscreenState, app_services().fullscreen);
    show_state(vsyncState, app_services().vsync);
    if (musicState) musicState->text = std::to_string(percent(audio().music_volume)) + "%";
    if (effectsState) effectsState->text = std::to_string(percent(audio().effects_volume)) + "%";
}

void GameSettings::set_music_volume(float v) {
    if (loading_) return;
    audio().music_volume = store_volume(keys::musicVolume, v);
}

void GameSettings::set_effects_volume(float v) {
    if (loading_) return;
    audio().effects_volume = store_volume(keys::effectsVolume, v);
}

// Only flips the live flag; StoredSettings notices the difference at the end of the frame and
// saves it.
void GameSettings::toggle_fullscreen() { app_services().fullscreen = !app_services().fullscreen; }

void GameSettings::toggle_vsync() { app_services().vsync = !app_services().vsync; }

namespace {
// Applies the stored choices on the first frame of every app run, and stores the display choices
// whenever they change (a settings button or F11 alike), so they are what the next run starts with.
class StoredSettings : public EngineSystem {
public:
    explicit StoredSettings(Engine& e) : engine_(e) {}
    void on_frame_begin() override {
        // Waits until the engine has a preference store, then applies the values a single time.
        if (applied_ || !engine_.prefs) return;
        applied_ = true;
        GameSettings::apply_stored();
        // Remembered after applying, so the values the app starts with do not count as a change to
        // be saved.
        seen_fullscreen_ = app_services().fullscreen;
        seen_vsync_ = app_services().vsync;
    }
    void on_frame_end() override {
        const AppServices& app = app_services();
        // Until the stored values have been applied nothing is written, otherwise the app's
        // initial flags could overwrite the player's choices.
        if (!applied_ || !engine_.prefs || (app.fullscreen == seen_fullscreen_ && app.vsync == seen_vsync_)) return;
        seen_fullscreen_ = app.fullscreen;
        seen_vsync_ = app.vsync;
        prefs().set_int(keys::fullscreen, app.fullscreen ? 1 : 0);
        prefs().set_int(keys::vsync, app.vsync ? 1 : 0);
        prefs().save();
    }

private:
    Engine& engine_;
    bool applied_ = false;
    bool seen_fullscreen_ = false;
    bool seen_vsync_ = true;
};

const bool game_settings_registered = [] {
    register_engine_module("stored_settings", [](Engine& e) { return std::make_unique<StoredSettings>(e); });
    return true;
}();
}  // namespace

TF_COMPONENT(GameSettings) {
    TF_FIELD(soundState);
    TF_FIELD(fullscreenState);
    TF_FIELD(vsyncState);
    TF_FIELD(musicState);
    TF_FIELD(effectsState);
    TF_FIELD(musicSlider);
    TF_FIELD(effectsSlider);
    TF_FIELD(menuMusic);
    TF_FIELD(onColour);
    TF_FIELD(offColour);
    TF_OP(set_music_volume);
    TF_OP(set_effects_volume);
    TF_OP(toggle_fullscreen);
    TF_OP(toggle_vsync);
}

}  // namespace tf
