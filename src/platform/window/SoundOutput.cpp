/*
 * Plays the engine's audio sources through SDL_mixer by comparing each source with the voice kept
 * for it. After open(), update() gives playing sources a mixer channel, adjusts volume, pause and
 * pitch, and silences sources that are gone. Clips are converted to the device's format and cached
 * in chunks_, and channels play straight from that memory, so they are halted before it is freed
 * or replaced. Pitch changes run in an effect on the mixer's audio thread, which reads an atomic
 * that update() sets.
 */
#include "platform/window/SoundOutput.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Resample.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/looks/Camera.h"

namespace tf {

SoundOutput::~SoundOutput() {
    if (open_) {
        // Stops every channel and drops its effects first, so the audio thread no longer reads the
        // chunks or pitch states freed after it.
        Mix_HaltChannel(-1);
        for (auto& [k, c] : chunks_)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    // Tracked apart from open_, because the subsystem can start and the mixer still fail to open.
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("no sound device ({}); the game runs silent", SDL_GetError());
        return false;
    }
    audio_started_ = true;
    if (Mix_OpenAudio(AudioClip::sample_rate, AUDIO_S16SYS, 2, 1024) != 0) {
        log::warn("no sound device ({}); the game runs silent", Mix_GetError());
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may not run at the requested rate, format or channel count, so clips are
    // converted to what it reports.
    Mix_QuerySpec(&freq, &format, &channels);
    device_rate_ = freq, device_format_ = format, device_channels_ = channels;
    // The limit on sounds at once: a 49th finds no free channel.
    Mix_AllocateChannels(48);
    open_ = true;
    return true;
}

// Returns the cached chunk while the same clip is alive at the same version, and otherwise
// converts it again. The cache is keyed by address and holds only a weak reference, so it does not
// keep clips alive and can tell when a new clip has taken a dead one's address. Null means there
// is nothing to play.
Mix_Chunk* SoundOutput::chunk_for(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->samples.empty()) return nullptr;
    Chunk& c = chunks_[clip.get()];
    auto owner = c.owner.lock();
    if (owner.get() == clip.get() && c.chunk && c.version == clip->version) return c.chunk;
    if (c.chunk) {
        // A chunk still on a channel must not be freed under it.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_GetChunk(ch) == c.chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(c.chunk);
        c.chunk = nullptr;
    }
    c.owner = clip;
    c.version = clip->version;
    std::vector<std::int16_t> mono = clip->to_int16();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::sample_rate, device_format_, device_channels_, device_rate_) < 0) {
        log::warn("cannot convert clip '{}' for the sound device: {}", clip->path, SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = mono.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate step, and is
    // trimmed afterwards. For example, 1000 mono samples are 2000 bytes; a 16-bit stereo device at
    // the same rate needs 4000.
    c.pcm.assign(bytes * static_cast<std::size_t>(cvt.len_mult), 0);
    std::memcpy(c.pcm.data(), mono.data(), bytes);
    if (cvt.needed) {
        cvt.buf = c.pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        c.pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        c.pcm.resize(bytes);
    }
    // The chunk points into c.pcm without copying it, so the vector must not be resized or freed
    // while the chunk exists.
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    return c.chunk;
}

void SoundOutput::release(Voice& v) {
    // Halting a channel removes its effects under the mixer's lock, so the pitch state may go after.
    if (v.channel >= 0) Mix_HaltChannel(v.channel);
    v.channel = -1;
    v.pitched.reset();
}

namespace {

// Called on the audio thread. It takes samples from the converted clip in p, not from what the
// mixer put in the stream. A frame is one sample for each channel: 4096 bytes of 16-bit stereo
// make 1024 frames.
void pitch_effect(int, void* stream, int len, void* arg) {
    auto* p = static_cast<SoundOutput::Pitched*>(arg);
    const std::size_t frames = static_cast<std::size_t>(len) / (sizeof(std::int16_t) * static_cast<std::size_t>(p->channels));
    resample_loop(p->pcm, p->frames, p->channels, p->pitch.load(std::memory_order_relaxed), p->phase,
                  static_cast<std::int16_t*>(stream), frames);
}

}  // namespace

void SoundOutput::follow_pitch(Voice& v, const AudioSource& s) {
    if (v.pitched) {
        // Once the effect is registered, only the atomic changes, so the sound does not restart.
        v.pitched->pitch.store(s.pitch, std::memory_order_relaxed);
        return;
    }
    // Only looping sounds: a one-shot's channel ends after the clip's own length, whatever its pitch.
    // Mixers in other sample formats play every source at its recorded pitch.
    if (!s.loop || device_format_ != AUDIO_S16SYS || device_channels_ < 1) return;
    const Chunk& c = chunks_[v.clip];
    auto p = std::make_unique<Pitched>();
    p->channels = device_channels_;
    p->pcm = reinterpret_cast<const std::int16_t*>(c.pcm.data());
    p->frames = c.pcm.size() / (sizeof(std::int16_t) * static_cast<std::size_t>(device_channels_));
    p->pitch.store(s.pitch);
    // The effect keeps this raw pointer. Moving the unique_ptr afterwards does not move the
    // object, so the pointer stays valid until release().
    if (Mix_RegisterEffect(v.channel, pitch_effect, nullptr, p.get()) == 0) return;  // 0 is failure
    v.pitched = std::move(p);
}

// Meant to run once per frame, after the engine has advanced.
void SoundOutput::update(Engine& e) {
    if (!open_) return;
    AudioSystem& sys = audio(e);
    // Voices are marked rather than collected in a set: this runs every frame.
    const std::uint64_t update = ++updates_;
    glm::vec3 listener(0.0f);
    Camera* cam = Camera::active(e);
    if (cam) listener = cam->object().position();

    for (AudioSource* s : sys.sources()) {
        Voice& v = voices_[s];
        if (v.source.get() != s) {  // a new source at a reused address
            release(v);
            v = Voice{};
            v.source = s;
        }
        v.seen = update;
        if (!s->is_playing() || !s->clip) {
            release(v);
            v.start_counter = s->start_counter();
            continue;
        }
        // Starts again when the voice has no channel, the source was started anew, its clip was
        // swapped, or the channel holds a chunk other than the clip's current one.
        const bool restart = v.channel < 0 || v.start_counter != s->start_counter() || v.clip != s->clip.get() ||
                             Mix_GetChunk(v.channel) != chunks_[s->clip.get()].chunk;
        if (restart) {
            release(v);
            v.start_counter = s->start_counter();
            v.clip = s->clip.get();
            Mix_Chunk* chunk = chunk_for(s->clip);
            if (!chunk) continue;
            // The mixer picks a free channel. A loop count of -1 repeats until halted, and 0 plays
            // once.
            v.channel = Mix_PlayChannel(-1, chunk, s->loop ? -1 : 0);
            if (v.channel < 0) {
                if (!warned_channels_) log::warn("too many sounds at once; some are not heard");
                warned_channels_ = true;
                continue;
            }
        }
        // A finished one-shot sits idle until the model says stop or plays it again.
        if (!Mix_Playing(v.channel)) continue;
        const bool held = s->paused_by_global() || s->own_paused();
        if (held && !Mix_Paused(v.channel)) Mix_Pause(v.channel);
        if (!held && Mix_Paused(v.channel)) Mix_Resume(v.channel);
        float vol = sys.output_volume(*s);
        // Spatial sounds fade with distance from the active camera: at 15 units the volume is
        // halved, at 45 quartered. Without a camera there is no fading.
        if (s->spatial && cam) vol /= 1.0f + glm::distance(listener, s->object().position()) / 15.0f;
        // Scales to the mixer's 0 to 128 range and rounds, so 0.5 gives 64.
        Mix_Volume(v.channel, static_cast<int>(vol * MIX_MAX_VOLUME + 0.5f));
        follow_pitch(v, *s);
    }
    // Sources that went away (destroyed, inactive, disabled) fall silent.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen != update) {
            // The channel is halted before the erase, which would otherwise destroy pitch state
            // the audio thread may still be using.
            release(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

// Paused channels are counted too.
int SoundOutput::playing_channels() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace tf
