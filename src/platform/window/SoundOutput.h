#pragma once
// Plays the audio model through SDL_mixer: every frame it follows the sources' state (started,
// stopped, paused, volume, mute, loop, and the pitch of looping sources) on mixer channels. With no
// sound device it stays silent and says so once; the model runs the same either way.
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"

struct Mix_Chunk;

namespace tf {

class AudioClip;
class AudioSource;
class Engine;

class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the device; false (and silent from then on) when there is none.
    bool open();
    bool active() const { return open_; }
    // Brings the mixer in line with the sources of `e`; call once a frame after the engine frame.
    void update(Engine& e);
    int playing_channels() const;

    // The mixer has no pitch of its own: a looping voice's channel gets an effect that writes the
    // clip read at the source's pitch in place of what the mixer read. The mixer's thread reads it.
    struct Pitched {
        const std::int16_t* pcm = nullptr;
        std::size_t frames = 0;
        int channels = 2;
        std::atomic<float> pitch{1.0f};
        double phase = 0.0;  // the mixer thread's alone
    };

private:
    struct Voice {
        Ref<Component> source;
        int channel = -1;
        std::uint64_t start_counter = 0;
        const AudioClip* clip = nullptr;
        std::uint64_t seen = 0;  // the update that last found its source
        std::unique_ptr<Pitched> pitched;
    };
    struct Chunk {
        std::weak_ptr<AudioClip> owner;
        std::uint64_t version = 0;
        std::vector<std::uint8_t> pcm;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunk_for(const std::shared_ptr<AudioClip>& clip);
    void release(Voice& v);
    void follow_pitch(Voice& v, const AudioSource& s);

    bool open_ = false;
    bool audio_started_ = false;
    bool warned_channels_ = false;
    std::uint64_t updates_ = 0;
    int device_rate_ = 44100, device_channels_ = 2;
    std::uint16_t device_format_ = 0;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
};

}  // namespace tf
