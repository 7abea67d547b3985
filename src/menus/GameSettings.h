#pragma once
// The settings panel: shows whether sound is on (the menu's Sound toggle switches it), sets the
// music and effects volumes, and on the desktop the window's full-screen and vsync choices. Every
// choice is stored, and the stored choices are applied whenever the app starts, in any scene.
#include <string>

#include "platform/Game.h"

namespace tf {

class GameSettings : public Component {
public:
    // Each state label reads "ON" or "OFF"; each volume label the percentage.
    Ref<Text> soundState, fullscreenState, vsyncState, musicState, effectsState;
    Ref<Slider> musicSlider, effectsSlider;
    // The scene's music: silent while "sound" says off, whatever the global pause holds (a level
    // lifts that pause at its start, and the menu does not set it again on entry).
    Ref<AudioSource> menuMusic;
    glm::vec4 onColour{0.25f, 0.64f, 0.30f, 1.0f};
    glm::vec4 offColour{0.45f, 0.45f, 0.45f, 1.0f};

    void on_first_frame() override;
    void on_frame() override;

    // Slider values, 0 to 1.
    void set_music_volume(float v);
    void set_effects_volume(float v);
    void toggle_fullscreen();
    void toggle_vsync();

    // A stored volume as a fraction: missing is full volume; values outside 0..100 are clamped.
    static float stored_volume(const char* key);
    // Puts the stored volumes on the audio and the stored display choices on the window; a choice
    // forced on the command line (--fullscreen, --no-vsync) wins over the stored one.
    static void apply_stored();

private:
    void show_state(const Ref<Text>& label, bool on) const;
    // While the sliders are set from the store their change actions must not store again.
    bool loading_ = false;
};

}  // namespace tf
