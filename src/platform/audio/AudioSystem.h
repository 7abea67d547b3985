#pragma once
// The audio model of one engine: the global audio pause and the once-a-frame advance of every
// source. An output backend reads sources and clips from here and plays them. While the app's
// window is away (engine focus_changed) the audio is paused; coming back lifts only that pause, so
// one the game set itself (its sound switch) stays.
#include <vector>

#include "platform/core/Engine.h"

namespace tf {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& e);
    ~AudioSystem() override;

    // The global audio pause: every source not marked ignore_pause stands still and is silent.
    bool paused() const { return paused_; }
    void set_paused(bool on) { paused_ = on; }
    float master_volume = 1.0f;
    // The player's two volume choices (0..1): music sources and every other source.
    float music_volume = 1.0f;
    float effects_volume = 1.0f;
    // What a source is heard at before distance: its own volume times the master and its group's.
    float output_volume(const AudioSource& s) const;

    // Sources on active objects that are enabled, in the order they were switched on.
    const std::vector<AudioSource*>& sources() const { return active_; }
    // Kept by the sources themselves as they are switched on and off, so no frame walks the scene.
    void add(AudioSource* s);
    void remove(AudioSource* s);

    void on_frame_begin() override;  // advances sources by the frame's real time

private:
    Engine& engine_;
    bool paused_ = false;
    bool paused_for_focus_ = false;
    Event<bool>::Id focus_subscription_ = 0;
    std::vector<AudioSource*> active_;
};

AudioSystem& audio();
AudioSystem& audio(Engine& e);
// Shortcuts for game code.
inline bool audio_paused() { return audio().paused(); }
inline void set_audio_paused(bool on) { audio().set_paused(on); }

}  // namespace tf
