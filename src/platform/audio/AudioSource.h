#pragma once
// An audio source: plays one clip at a time. Its state is kept the same with or without a sound
// device (the output backend only follows it), so headless runs can check what plays.
// Playback position advances in real time (the time scale does not slow sounds), scaled by pitch,
// and stands still while the global audio pause holds the source.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace tf {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, > 0
    bool loop = false;
    bool mute = false;
    bool play_on_activate = false;
    bool ignore_pause = false;  // keeps playing through the global audio pause
    bool spatial = false;       // attenuated by distance from the listening camera
    bool music = false;         // heard at the player's music volume; every other source is an effect

    // Plays the clip from its start (a sound playing on this source is cut off). Refused with a
    // log line while the source is disabled or its object inactive; with no clip it does nothing.
    void Play();
    void Stop();
    void Pause();    // this source only; Play restarts, UnPause resumes
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c);  // sets the clip and plays it
    void set_volume(float v);

    bool is_playing() const { return playing_; }  // started and not yet finished or stopped
    bool paused_by_global() const;                 // held by the global pause now
    bool own_paused() const { return own_paused_; }
    // Heard now: playing, not held by any pause, not muted, with volume.
    bool audible() const;
    double position() const { return position_; }  // seconds into the clip
    // Incremented by every Play, so the output backend restarts the sound even when the same clip
    // is played again within one frame.
    std::uint64_t start_counter() const { return start_counter_; }

    // Advances playback by `seconds` of real time; the audio system calls it once a frame.
    void advance(double seconds);

    void on_activate() override;
    void on_deactivate() override;

private:
    bool playing_ = false;
    bool own_paused_ = false;
    double position_ = 0.0;
    std::uint64_t start_counter_ = 0;
};

}  // namespace tf
