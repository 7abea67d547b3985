// Audio model: synthesised clips, WAV loading, and source state with and without the global pause.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Resample.h"
#include "platform/core/Engine.h"

namespace tf {
namespace {

// Positions advance only when the engine runs frames, so the tests control playback time exactly
// through seconds().
class AudioTest : public EngineFixture {
protected:
    AudioTest() : EngineFixture("media") {}
    // Every source sits on an object of its own, so hiding or disabling one leaves the others
    // alone.
    AudioSource* source(const char* name, std::shared_ptr<AudioClip> clip) {
        auto* s = engine.create_object(name)->add_component<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // A constant quiet signal: the playback tests depend on the clip's length, not on its sound.
    static std::shared_ptr<AudioClip> clip_of(float length) {
        auto c = std::make_shared<AudioClip>();
        c->samples.assign(static_cast<std::size_t>(length * AudioClip::sample_rate), 0.1f);
        return c;
    }
};

TEST(AudioClip, EveryRecipeIsAudibleBoundedAndRepeatable) {
    for (const char* r : {"click", "coin", "gun_burst", "explosion", "engine_idle", "engine_high", "checkpoint", "stunt_wow",
                          "stunt_yeah", "stunt_awesome", "victory_music", "menu_music", "kick", "upgrade", "tone"}) {
        auto c = synthesise_clip(r);
        ASSERT_TRUE(c) << r;
        ASSERT_GT(c->length(), 0.02f) << r;
        float peak = 0;
        bool finite = true;
        // A NaN never raises the peak, since comparisons with it are false, so finiteness needs a
        // flag of its own.
        for (float s : c->samples) peak = std::max(peak, std::abs(s)), finite = finite && std::isfinite(s);
        EXPECT_TRUE(finite) << r;
        EXPECT_GT(peak, 0.5f) << r;
        EXPECT_LE(peak, 1.0f) << r;
        // The exact comparison means a recipe that uses noise must produce the same noise each
        // time.
        EXPECT_EQ(c->samples, synthesise_clip(r)->samples) << r;
    }
    EXPECT_TRUE(synthesise_clip("victory_music")->loopable);
    EXPECT_GT(synthesise_clip("menu_music")->length(), 5.0f);
    EXPECT_LT(synthesise_clip("click")->length(), 0.1f);
    EXPECT_EQ(synthesise_clip("no such sound"), nullptr);
    // Conversion keeps one 16-bit value for each sample.
    EXPECT_EQ(synthesise_clip("tone")->to_int16().size(), synthesise_clip("tone")->samples.size());
}

TEST(AudioClip, NamesChooseRecipes) {
    const std::pair<const char*, const char*> cases[] = {
        {"coin", "coin"}, {"Coin_Pickup", "coin"}, {"ButtonClick", "click"}, {"bike_engine_idle", "engine_idle"},
        {"EngineHighRevs", "engine_high"}, {"car_explosion", "explosion"}, {"WinMusic", "victory_music"},
        {"MenuTheme", "menu_music"}, {"Wow2", "stunt_wow"}, {"checkpoint_pass", "checkpoint"}, {"gun", "gun_burst"},
        {"bike_landing", "landing"}, {"TyreSkid", "skid"}, {"qwerty", "tone"},
    };
    // Matching ignores case and accepts part of a name: "Coin_Pickup" gives coin. A name that fits
    // nothing, such as "qwerty", falls back to tone, whereas synthesise_clip returns null for an
    // unknown recipe.
    for (const auto& [name, recipe] : cases) EXPECT_EQ(recipe_for_name(name), recipe) << name;
}

TEST(AudioClip, DescriptionsAndTheirErrors) {
    auto c = synthesise_clip(nlohmann::json{{"recipe", "coin"}, {"length", 2.0}, {"volume", 0.5}});
    EXPECT_NEAR(c->length(), 2.0f, 1e-3f);
    float peak = 0;
    for (float s : c->samples) peak = std::max(peak, std::abs(s));
    // Half volume gives a peak of 0.4, so the volume scales the finished clip and can be checked
    // by its loudest sample.
    EXPECT_NEAR(peak, 0.4f, 1e-3f);
    struct Case {
        nlohmann::json d;
        const char* error_start;
    };
    const Case cases[] = {
        {{{"recipe", "trumpet"}}, "/recipe: unknown recipe 'trumpet'"},
        {{{"tone", -5}}, "/tone:"},
        {{{"recipe", "coin"}, {"length", 0}}, "/length:"},
        {{{"recipe", "coin"}, {"volume", 3}}, "/volume:"},
        {{{"recipe", "coin"}, {"pitch", 2}}, "/pitch: unknown key"},
        {nlohmann::json::object(), "/recipe:"},
    };
    // Bad descriptions must throw std::invalid_argument; an exception of another type is not
    // caught here and fails the test.
    for (const auto& k : cases) {
        try {
            synthesise_clip(k.d);
            ADD_FAILURE() << k.d.dump() << " was accepted";
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the message has to lead with the path of the bad value.
            EXPECT_EQ(std::string(e.what()).rfind(k.error_start, 0), 0u) << e.what();
        }
    }
}

// A stereo 16-bit 22.05 kHz file becomes mono 44.1 kHz of the same length.
TEST(AudioClip, WavFilesAreMixedDownAndResampled) {
    auto dir = std::filesystem::temp_directory_path() / "tf_audio_test";
    std::filesystem::create_directories(dir);
    auto file = (dir / "two.wav").string();
    const std::uint32_t rate = 22050, frames = 11025;  // half a second
    std::vector<std::int16_t> data;
    // Both channels hold the same value, so averaging them keeps 8000, while a plain sum would
    // give 16000 and fail the level check.
    for (std::uint32_t i = 0; i < frames; ++i) data.insert(data.end(), {8000, 8000});
    // These write the bytes in the machine's own order, which matches WAV only on a little-endian
    // machine.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    {
        // The stream lives in an inner block so that the file is flushed and closed before it is
        // loaded.
        std::ofstream o(file, std::ios::binary);
        std::uint32_t bytes = static_cast<std::uint32_t>(data.size() * 2);
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 44100
        // of data here.
        o.write("RIFF", 4), u32(o, 36 + bytes), o.write("WAVE", 4), o.write("fmt ", 4), u32(o, 16), u16(o, 1), u16(o, 2);
        // Two channels of 2 bytes make 4 bytes a frame, hence rate * 4 bytes a second and a block
        // size of 4.
        u32(o, rate), u32(o, rate * 4), u16(o, 4), u16(o, 16), o.write("data", 4), u32(o, bytes);
        o.write(reinterpret_cast<const char*>(data.data()), bytes);
    }
    auto c = load_wav_clip(file);
    EXPECT_NEAR(c->length(), 0.5f, 0.01f);
    // Sampled in the middle, away from any edge effects of the resampling; the expected level is
    // about 0.244.
    EXPECT_NEAR(c->samples[c->samples.size() / 2], 8000.0f / 32768.0f, 0.01f);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(dir / "junk.wav") << "not a sound";
    EXPECT_THROW(load_wav_clip((dir / "junk.wav").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

// A looping sound read at a pitch: every second frame at 2, halfway points at 0.5, across the loop
// from its end into its start, with the phase carried from one call to the next.
TEST(Resample, LoopsReadAtAPitchCarryTheirPhase) {
    // The right channel is the left one negated, so swapped or mixed channels show up.
    const std::int16_t ramp[] = {0, 0, 100, -100, 200, -200, 300, -300};  // 4 stereo frames
    struct Case {
        float pitch;
        double phase;
        std::vector<std::int16_t> first, second;  // left channel of two calls of 3 frames
        double phase_after;
    };
    // The last row starts at 9.5, which is 1.5 in a loop of 4 frames, giving 150. Steps of 1.5
    // lead to 3.0 (300) and 4.5, which wraps to 0.5 (50). The second call goes on at 2.0 (200),
    // 3.5 (150, between the last frame and the first) and 1.0 (100), leaving 2.5.
    const Case cases[] = {
        {1.0f, 0.0, {0, 100, 200}, {300, 0, 100}, 2.0},
        {2.0f, 0.0, {0, 200, 0}, {200, 0, 200}, 0.0},
        {0.5f, 3.0, {300, 150, 0}, {50, 100, 150}, 2.0},
        {1.5f, 9.5, {150, 300, 50}, {200, 150, 100}, 2.5},  // a phase past the end is taken round
    };
    for (const Case& c : cases) {
        // A copy, because resample_loop moves the phase on. It is declared outside the call loop
        // so that the second call starts where the first ended.
        double phase = c.phase;
        std::int16_t out[6];
        std::vector<std::int16_t> left, right;
        for (int call = 0; call < 2; ++call) {
            resample_loop(ramp, 4, 2, c.pitch, phase, out, 3);
            for (int f = 0; f < 3; ++f) {
                left.push_back(out[2 * f]);
                right.push_back(out[2 * f + 1]);
            }
        }
        std::vector<std::int16_t> want = c.first;
        want.insert(want.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(left, want) << "pitch " << c.pitch;
        for (std::size_t i = 0; i < right.size(); ++i) EXPECT_EQ(right[i], -left[i]) << "pitch " << c.pitch;
        EXPECT_NEAR(phase, c.phase_after, 1e-9) << "pitch " << c.pitch;
    }
    // Filled with non-zero values so that silence has to be written, not merely left in place.
    std::int16_t out[4] = {1, 2, 3, 4};
    double phase = 0.0;
    resample_loop(ramp, 4, 2, 0.0f, phase, out, 2);  // no pitch: silence, never a stuck sample
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 4), std::vector<std::int16_t>(4, 0));
}

TEST_F(AudioTest, PlayRestartsAndEndsAtTheClipLength) {
    AudioSource* s = source("S", clip_of(0.5f));
    EXPECT_FALSE(s->is_playing());
    s->Play();
    EXPECT_TRUE(s->is_playing());
    EXPECT_TRUE(s->audible());
    seconds(0.25f);
    EXPECT_NEAR(s->position(), 0.25, 0.02);
    s->Play();  // cut off and from the start
    // No frame has run since the restart, so the position is exactly zero.
    EXPECT_EQ(s->position(), 0.0);
    EXPECT_EQ(s->start_counter(), 2u);
    // 0.45 s after the restart is still inside the 0.5 s clip; counted from the first Play it
    // would be 0.7 s and already over.
    seconds(0.45f);
    EXPECT_TRUE(s->is_playing());
    seconds(0.1f);
    EXPECT_FALSE(s->is_playing());

    // Looping wraps; pitch speeds it up; sounds run in real time whatever the time scale.
    s->loop = true;
    s->pitch = 2.0f;
    engine.time.set_time_scale(0.0f);
    s->Play();
    seconds(0.3f);
    EXPECT_TRUE(s->is_playing());
    // 0.3 s at pitch 2 covers 0.6 s of sound, which wraps past the 0.5 s end to 0.1 s.
    EXPECT_NEAR(s->position(), 0.1, 0.02);
}

TEST_F(AudioTest, GlobalPauseHoldsAllButThoseIgnoringIt) {
    AudioSource* music = source("Music", clip_of(10.0f));
    AudioSource* win = source("Win", clip_of(10.0f));
    win->ignore_pause = true;
    music->Play();
    win->Play();
    set_audio_paused(true);
    // A source held by the global pause still counts as playing; only audible() tells that it is
    // silent.
    EXPECT_TRUE(music->is_playing());
    EXPECT_FALSE(music->audible());
    EXPECT_TRUE(music->paused_by_global());
    EXPECT_TRUE(win->audible());
    seconds(1.0f);
    // The pause came before any frame, so the held position is exactly zero.
    EXPECT_EQ(music->position(), 0.0);
    EXPECT_NEAR(win->position(), 1.0, 0.02);
    set_audio_paused(false);
    seconds(0.5f);
    // The sound goes on from where it was held: 0.5 s, without the second spent paused.
    EXPECT_NEAR(music->position(), 0.5, 0.02);
    EXPECT_EQ(audio().sources().size(), 2u);
}

TEST_F(AudioTest, DisabledOrHiddenSourcesDoNotPlay) {
    AudioSource* s = source("S", clip_of(1.0f));
    s->set_enabled(false);
    // Play on a disabled source does nothing.
    s->Play();
    EXPECT_FALSE(s->is_playing());
    s->set_enabled(true);
    s->Play();
    s->object().set_active(false);  // hiding the object stops its sound
    EXPECT_FALSE(s->is_playing());
    s->object().set_active(true);
    AudioSource* none = source("N", nullptr);
    none->Play();  // no clip: nothing, and no fault
    EXPECT_FALSE(none->is_playing());
    s->set_volume(3.0f);
    // The setter limits the volume to 1.
    EXPECT_EQ(s->volume, 1.0f);
    s->mute = true;
    s->Play();
    // Muting silences a source without stopping it, so the two queries differ.
    EXPECT_TRUE(s->is_playing());
    EXPECT_FALSE(s->audible());
}

}  // namespace
}  // namespace tf
