/*
 * Keeps the playback state of one source as plain flags, a position and a start counter, which
 * play, stop and pause requests change and advance moves forward. Switching a source on registers
 * it with the audio system before it may start playing, and switching it off stops it before it
 * leaves that list. The global pause is not stored here but asked of the audio system each time it
 * matters.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

void AudioSource::Play() {
    if (!active_and_enabled()) {
        log::warn("{}: AudioSource.play on a disabled source or inactive object is ignored", object().path());
        return;
    }
    if (!clip) return;
    playing_ = true;
    own_paused_ = false;
    position_ = 0.0;
    ++start_counter_;
}

void AudioSource::Stop() {
    playing_ = false;
    own_paused_ = false;
    position_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_) own_paused_ = true;
}

void AudioSource::UnPause() { own_paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c) {
    clip = c;
    Play();
}

void AudioSource::set_volume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

bool AudioSource::paused_by_global() const {
    if (ignore_pause) return false;
    // With no running engine or no audio system, nothing counts as globally paused.
    Engine* e = engine_if_running();
    auto* a = e ? e->system<AudioSystem>() : nullptr;
    return a && a->paused();
}

bool AudioSource::audible() const {
    return playing_ && !own_paused_ && !paused_by_global() && !mute && volume > 0.0f && active_and_enabled();
}

void AudioSource::advance(double seconds) {
    if (!playing_ || own_paused_ || paused_by_global()) return;
    // A clip taken away or empty in mid-play ends playback here, but the position stays, unlike
    // after Stop.
    if (!clip || clip->samples.empty()) {
        playing_ = false;
        return;
    }
    // A negative pitch counts as 0: the position stands still and never runs backwards.
    position_ += seconds * std::max(0.0f, pitch);
    double len = clip->length();
    if (position_ >= len) {
        // The overshoot is kept so loops do not drift: 2.03 s into a 2 s clip goes on at 0.03 s.
        if (loop) position_ = std::fmod(position_, len);
        else Stop();
    }
}

void AudioSource::on_activate() {
    if (Engine* e = engine_if_running()) audio(*e).add(this);
    if (play_on_activate) Play();
}

void AudioSource::on_deactivate() {
    Stop();
    if (Engine* e = engine_if_running()) audio(*e).remove(this);
}

}  // namespace tf

using tf::AudioSource;
TF_COMPONENT(AudioSource) {
    TF_FIELD(clip);
    TF_FIELD(volume);
    TF_FIELD(pitch);
    TF_FIELD(loop);
    TF_FIELD(mute);
    TF_FIELD(play_on_activate);
    TF_FIELD(ignore_pause);
    TF_FIELD(music);
    TF_FIELD(spatial);
    t.op("play", &AudioSource::Play);
    t.op("stop", &AudioSource::Stop);
    t.op("pause", &AudioSource::Pause);
    t.op("unpause", &AudioSource::UnPause);
}
