/*
 * Produces mono float clips from three sources: a named recipe, a JSON description or a WAV file.
 * A free-form name is first mapped to a recipe name, which is then looked up in one ordered table
 * whose entries hold the generator functions. Generated samples are scaled to a common peak and
 * kept in the generated cache, so a later request for the same recipe and seed can skip the
 * synthesis. The JSON form builds on that path or on a plain tone, then adjusts length, level and
 * looping in that order. WAV files go through SDL's converter and touch neither the table nor the
 * cache.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <SDL.h>
#include <glm/gtc/constants.hpp>

#include "platform/core/GeneratedCache.h"

namespace tf {

// Samples outside [-1, 1] are clamped first, since scaling them would overflow 16 bits. The scale
// is symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
std::vector<std::int16_t> AudioClip::to_int16() const {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

namespace {

constexpr float kRate = static_cast<float>(AudioClip::sample_rate);
constexpr float kTau = glm::two_pi<float>();

// Small deterministic noise source (the same clip on every run and machine).
struct Noise {
    std::uint32_t s;
    // A xorshift state of zero stays zero for good; the + 1 makes seed 0 start at 1 instead.
    explicit Noise(std::uint32_t seed) : s(seed * 2654435761u + 1u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Uses the low 24 bits, giving about -1 to 1. The top value lands a hair above 1, so code
        // that turns it into an index has to allow for that.
        return static_cast<float>(s & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
    }
};

// Drops the fraction of a sample: 0.005 s is 220.5 samples and gives 220. `seconds` must not be
// negative, as the result is unsigned.
std::size_t frames(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Equal temperament, 12 steps to the octave: 3 gives about 523 Hz, -24 gives 110 Hz.
float note_hz(int semitones_from_a4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f); }

// A plucked-ish note: sine with a couple of overtones and an exponential fade.
void add_note(std::vector<float>& out, float start, float length, float hz, float gain, float bright = 0.3f) {
    std::size_t a = frames(start), n = frames(length);
    // Mixes into what `out` already holds, so notes may overlap. The buffer is never grown: a note
    // running past the end is cut there.
    for (std::size_t i = 0; i < n && a + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The level climbs over the first 5 ms to avoid a click at the start, while the decay
        // brings it to about 5% (e^-3) at the end whatever the length. `length` must be above
        // zero.
        float env = std::min(1.0f, t * 200.0f) * std::exp(-3.0f * t / length);
        float s = std::sin(kTau * hz * t) + bright * std::sin(kTau * 2.0f * hz * t) + bright * 0.5f * std::sin(kTau * 3.0f * hz * t);
        out[a + i] += gain * env * s;
    }
}

// Scales the loudest sample to `peak`, up or down. Generators can therefore mix at any level.
// Silent or empty input is left alone, which avoids dividing by zero.
void normalise(std::vector<float>& v, float peak) {
    float m = 0.0f;
    for (float s : v) m = std::max(m, std::abs(s));
    if (m > 1e-6f)
        for (float& s : v) s *= peak / m;
}

// Engine hum: harmonics of `hz` with whole cycles in `length`, so the loop point is seamless.
std::vector<float> engine_note(float hz, float length, float roughness, std::uint32_t seed) {
    std::vector<float> v(frames(length));
    // Rounds to a whole number of cycles: 38.4 Hz over 1 s becomes 38. The harmonics are multiples
    // of it, so they also end where they began; `pulse` gets the same treatment for the 8 Hz
    // throb.
    float f = std::round(hz * length) / length;
    float pulse = std::round(8.0f * length) / length;
    Noise nz(seed);
    float lp = 0.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = 0.0f;
        for (int h = 1; h <= 6; ++h) s += std::sin(kTau * f * static_cast<float>(h) * t) / static_cast<float>(h);
        // One-pole low-pass: moving 5% of the way to each new noise value leaves a low rumble.
        // That also makes it quiet, hence the factor 4 below.
        lp += 0.05f * (nz.next() - lp);
        float am = 0.8f + 0.2f * std::sin(kTau * pulse * t);
        v[i] = am * (s + roughness * lp * 4.0f);
    }
    return v;
}

std::vector<float> music(const std::vector<int>& chords, float bpm, std::uint32_t seed, bool bright) {
    float beat = 60.0f / bpm;
    float bar = beat * 4.0f;
    // One bar of four beats per chord: four chords at 96 bpm take 4 x 2.5 = 10 s.
    std::vector<float> v(frames(bar * static_cast<float>(chords.size())));
    Noise nz(seed);
    // Each chord root (semitones from A4): bass on the beats, a broken chord above, a simple tune.
    for (std::size_t c = 0; c < chords.size(); ++c) {
        int root = chords[c];
        float t0 = bar * static_cast<float>(c);
        for (int b = 0; b < 4; ++b) {
            add_note(v, t0 + beat * static_cast<float>(b), beat * 0.9f, note_hz(root - 24), 0.5f, 0.1f);
            const int third = (root % 12 == 2 || root % 12 == 7) ? 3 : 4;  // a few minor chords for colour
            const int steps[4] = {0, third, 7, 12};
            add_note(v, t0 + beat * static_cast<float>(b), beat * 0.5f, note_hz(root + steps[b]), 0.25f);
            // The off-beat note is taken two steps further round the chord, so it differs from the
            // on-beat one: beat 0 plays the root, then the fifth.
            add_note(v, t0 + beat * (static_cast<float>(b) + 0.5f), beat * 0.5f, note_hz(root + steps[(b + 2) % 4]), 0.2f);
            if (bright) {
                // The noise maps to 0 to 4 inclusive; % 4 folds the rare 4 back to 0, which would
                // otherwise read past `steps`.
                int pick = static_cast<int>((nz.next() + 1.0f) * 2.0f) % 4;
                add_note(v, t0 + beat * static_cast<float>(b), beat * 0.8f, note_hz(root + 12 + steps[pick]), 0.3f, 0.5f);
            }
        }
    }
    // Fade the very ends a little so the loop point does not click.
    std::size_t edge = frames(0.005f);
    // Both ends are ramped in one pass, so the first and the last sample become exactly 0. The
    // second bound keeps a very short buffer from being overrun.
    for (std::size_t i = 0; i < edge && i < v.size(); ++i) {
        float k = static_cast<float>(i) / static_cast<float>(edge);
        v[i] *= k;
        v[v.size() - 1 - i] *= k;
    }
    return v;
}

std::vector<float> exclamation(float base, float rise, float length, std::uint32_t seed) {
    std::vector<float> v(frames(length));
    Noise nz(seed);
    float phase = 0.0f, lp = 0.0f;
    for (std::size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate, k = t / length;
        // The pitch swings out to its extreme halfway and returns: base 180 with rise 0.6 peaks
        // near 288 Hz, while a negative rise dips instead. The last factor is a 2% vibrato at 6
        // Hz.
        float hz = base * (1.0f + rise * std::sin(glm::pi<float>() * k)) * (1.0f + 0.02f * std::sin(kTau * 6.0f * t));
        // Since the pitch changes, phase is summed sample by sample; computing it as hz * t would
        // bend the pitch wrongly. Keeping the fraction holds it in 0 to 1, as the sawtooth below
        // needs.
        phase += hz / kRate;
        phase -= std::floor(phase);
        float saw = 2.0f * phase - 1.0f;
        lp += 0.15f * (saw - lp);  // soften to a voice-like buzz
        float env = std::min(1.0f, t * 30.0f) * std::min(1.0f, (length - t) * 8.0f);
        v[i] = env * (lp + 0.05f * nz.next());
    }
    return v;
}

// One table entry. `name` and `keywords` must be lower case because they are compared with a
// lowered clip name. `make` returns raw samples at any level; the caller normalises them.
struct Recipe {
    const char* name;
    std::vector<const char*> keywords;
    bool loopable;
    std::function<std::vector<float>(std::uint32_t)> make;
};

// Built on first use. Order matters, as the first entry with a matching keyword wins: "engine_rev"
// must meet "rev" in engine_high before "engine" in engine_idle, and "win_music" must meet "win"
// before "music".
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> r = {
        {"click", {"click", "button", "tap"}, false,
         [](std::uint32_t seed) {
             std::vector<float> v(frames(0.04f));
             Noise nz(seed);
             for (std::size_t i = 0; i < v.size(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 v[i] = std::exp(-t * 150.0f) * (0.6f * std::sin(kTau * 2000.0f * t) + 0.4f * nz.next());
             }
             return v;
         }},
        {"coin", {"coin", "pickup", "collect"}, false,
         [](std::uint32_t) {
             std::vector<float> v(frames(0.4f));
             // The second, higher note starts at 0.08 s, before the first ends at 0.09 s, so there
             // is no gap between them.
             add_note(v, 0.0f, 0.09f, 988.0f, 0.8f, 0.6f);
             add_note(v, 0.08f, 0.32f, 1319.0f, 0.8f, 0.6f);
             return v;
         }},
        {"gun_burst", {"gun", "shot", "shoot", "fire", "bullet"}, false,
         [](std::uint32_t seed) {
             std::vector<float> v(frames(0.32f));
             Noise nz(seed);
             // Three shots 0.09 s apart, each 0.07 s long, so the last ends at 0.25 s and the rest
             // stays silent. The filter restarts per shot, but the noise runs on, so the shots are
             // not identical.
             for (int shot = 0; shot < 3; ++shot) {
                 std::size_t a = frames(0.09f * static_cast<float>(shot));
                 float lp = 0.0f;
                 for (std::size_t i = 0; i < frames(0.07f) && a + i < v.size(); ++i) {
                     float t = static_cast<float>(i) / kRate;
                     lp += 0.4f * (nz.next() - lp);
                     v[a + i] += std::exp(-t * 60.0f) * (lp + 0.5f * std::sin(kTau * 120.0f * t));
                 }
             }
             return v;
         }},
        {"explosion", {"explo", "blast", "boom", "destroy"}, false,
         [](std::uint32_t seed) {
             std::vector<float> v(frames(1.8f));
             Noise nz(seed);
             float lp = 0.0f;
             for (std::size_t i = 0; i < v.size(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 // The filter closes as the blast ages: its coefficient falls from 0.32 towards
                 // 0.02, turning a bright crack into a dull rumble.
                 float cutoff = 0.02f + 0.3f * std::exp(-t * 6.0f);
                 lp += cutoff * (nz.next() - lp);
                 v[i] = std::exp(-t * 2.2f) * (2.0f * lp + 0.4f * std::sin(kTau * (55.0f - 15.0f * t) * t));
             }
             return v;
         }},
        {"engine_high", {"high", "rev", "accel"}, true, [](std::uint32_t seed) { return engine_note(120.0f, 1.0f, 0.5f, seed); }},
        {"engine_idle", {"idle", "motor", "engine"}, true, [](std::uint32_t seed) { return engine_note(38.0f, 1.0f, 0.3f, seed); }},
        {"checkpoint", {"checkpoint", "check", "gate"}, false,
         [](std::uint32_t) {
             std::vector<float> v(frames(0.6f));
             // Semitones 3, 7 and 10 form a rising major chord, about 523, 659 and 784 Hz; the
             // last note is held twice as long.
             add_note(v, 0.0f, 0.2f, note_hz(3), 0.7f);
             add_note(v, 0.1f, 0.2f, note_hz(7), 0.7f);
             add_note(v, 0.2f, 0.4f, note_hz(10), 0.8f);
             return v;
         }},
        {"stunt_wow", {"wow", "stunt", "exclam"}, false, [](std::uint32_t seed) { return exclamation(180.0f, 0.6f, 0.9f, seed); }},
        {"stunt_yeah", {"yeah", "yes"}, false, [](std::uint32_t seed) { return exclamation(220.0f, -0.3f, 0.7f, seed); }},
        {"stunt_awesome", {"awesome", "great", "cool"}, false, [](std::uint32_t seed) { return exclamation(160.0f, 0.9f, 1.2f, seed); }},
        {"victory_music", {"victory", "win", "celebrat"}, true,
         [](std::uint32_t seed) { return music({3, -2, 0, -4}, 128.0f, seed, true); }},
        {"menu_music", {"menu", "music", "theme"}, true, [](std::uint32_t seed) { return music({0, -4, -9, -7}, 96.0f, seed, false); }},
        {"kick", {"kick", "hit", "thump"}, false,
         [](std::uint32_t) {
             std::vector<float> v(frames(0.25f));
             float phase = 0.0f;
             for (std::size_t i = 0; i < v.size(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 // The pitch drops from 170 Hz towards 50 Hz, which gives the thump. Phase is
                 // counted in cycles and summed, as the frequency changes with every sample.
                 phase += (50.0f + 120.0f * std::exp(-t * 30.0f)) / kRate;
                 v[i] = std::exp(-t * 14.0f) * std::sin(kTau * phase);
             }
             return v;
         }},
        {"landing", {"landing", "land", "thud"}, false,
         [](std::uint32_t seed) {
             // A low body thump with the crunch of the tyres and the ground under it.
             std::vector<float> v(frames(0.45f));
             Noise nz(seed);
             float phase = 0.0f, lp = 0.0f;
             for (std::size_t i = 0; i < v.size(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 phase += (45.0f + 90.0f * std::exp(-t * 25.0f)) / kRate;
                 lp += 0.25f * (nz.next() - lp);
                 // The crunch fades twice as fast as the body (rate 18 against 9), so the low
                 // thump is what remains.
                 v[i] = std::exp(-t * 9.0f) * std::sin(kTau * phase) + 0.6f * std::exp(-t * 18.0f) * lp;
             }
             return v;
         }},
        {"skid", {"skid", "slide", "screech"}, true,
         [](std::uint32_t seed) {
             // Tyre scrub: band-limited noise with a faint squeal, whole cycles so it loops cleanly.
             std::vector<float> v(frames(1.0f));
             Noise nz(seed);
             float lp = 0.0f, hp = 0.0f, prev = 0.0f;
             for (std::size_t i = 0; i < v.size(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 lp += 0.3f * (nz.next() - lp);
                 // High-pass on the already low-passed noise, which leaves a middle band. It needs
                 // the previous `lp`, so `prev` may be updated only afterwards.
                 hp = 0.9f * (hp + lp - prev);
                 prev = lp;
                 float am = 0.85f + 0.15f * std::sin(kTau * 11.0f * t);
                 v[i] = am * (hp + 0.25f * std::sin(kTau * 900.0f * t));
             }
             return v;
         }},
        {"upgrade", {"upgrade", "unlock", "buy", "purchase"}, false,
         [](std::uint32_t) {
             std::vector<float> v(frames(0.5f));
             // Each note starts 0.08 s after the last and four semitones higher (3, 7, 11, 15).
             // The fourth ends at 0.49 s, just inside the buffer.
             for (int k = 0; k < 4; ++k) add_note(v, 0.08f * static_cast<float>(k), 0.25f, note_hz(3 + 4 * k), 0.6f, 0.4f);
             return v;
         }},
        {"tone", {}, false,
         [](std::uint32_t) {
             std::vector<float> v(frames(0.3f));
             add_note(v, 0.0f, 0.3f, 440.0f, 0.6f, 0.1f);
             return v;
         }},
    };
    return r;
}

// Takes unsigned char because std::tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::string recipe_for_name(const std::string& name) {
    std::string n = lower(name);
    // Exact names are tried across the whole table before any keyword. Otherwise "stunt_yeah"
    // would pick stunt_wow, whose keyword "stunt" comes earlier.
    for (const auto& r : recipes())
        if (n == r.name) return r.name;
    for (const auto& r : recipes())
        for (const char* k : r.keywords)
            if (n.find(k) != std::string::npos) return r.name;
    return "tone";
}

// Changes whenever this file is rebuilt, so a changed recipe never plays an old recording.
constexpr const char* kGenerator = __FILE__ " " __DATE__ " " __TIME__;

// Matches the exact recipe name only; keyword matching is left to recipe_for_name. An unknown name
// gives nullptr rather than the "tone" fallback.
std::shared_ptr<AudioClip> synthesise_clip(const std::string& recipe, std::uint32_t seed) {
    for (const auto& r : recipes())
        if (recipe == r.name) {
            auto c = std::make_shared<AudioClip>();
            c->path = recipe;
            c->loopable = r.loopable;
            // The seed is part of the key ("coin#3"), since the same recipe with another seed can
            // give different samples.
            const std::string key = recipe + "#" + std::to_string(seed);
            // A record that is not a whole number of floats is ignored and the clip is made
            // afresh. Cached samples were stored after normalising, so they are returned as they
            // are.
            if (auto bytes = read_generated("sound", kGenerator, key); bytes && bytes->size() % sizeof(float) == 0) {
                c->samples.resize(bytes->size() / sizeof(float));
                std::memcpy(c->samples.data(), bytes->data(), bytes->size());
                return c;
            }
            c->samples = r.make(seed);
            // Must come before the write below, as the cached path does not normalise again.
            normalise(c->samples, 0.8f);
            const auto* raw = reinterpret_cast<const std::uint8_t*>(c->samples.data());
            write_generated("sound", kGenerator, key, std::vector<std::uint8_t>(raw, raw + c->samples.size() * sizeof(float)));
            return c;
        }
    return nullptr;
}

// Bad input throws with the key's path in front, as in "/seed: expected an integer". Unknown keys
// are refused up front, so a misspelt option is reported instead of silently ignored.
std::shared_ptr<AudioClip> synthesise_clip(const nlohmann::json& d) {
    if (!d.is_object()) throw std::invalid_argument("/: expected a sound description object");
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "recipe" && it.key() != "seed" && it.key() != "volume" && it.key() != "length" && it.key() != "tone" &&
            it.key() != "loopable")
            throw std::invalid_argument("/" + it.key() + ": unknown key (recipe, tone, seed, volume, length, loopable)");
    std::uint32_t seed = 1;
    if (d.contains("seed")) {
        if (!d["seed"].is_number_integer()) throw std::invalid_argument("/seed: expected an integer");
        // Values outside 32 bits wrap: -1 becomes 4294967295.
        seed = static_cast<std::uint32_t>(d["seed"].get<long long>());
    }
    std::shared_ptr<AudioClip> c;
    // `tone` wins when both are present; `recipe` is then not even checked. A tone bypasses the
    // cache and is not normalised unless `volume` is given.
    if (d.contains("tone")) {
        if (!d["tone"].is_number() || d["tone"].get<float>() <= 0.0f || d["tone"].get<float>() > 20000.0f)
            throw std::invalid_argument("/tone: expected a frequency in Hz (above 0, up to 20000)");
        c = std::make_shared<AudioClip>();
        c->samples.resize(frames(0.3f));
        add_note(c->samples, 0.0f, 0.3f, d["tone"].get<float>(), 0.6f, 0.1f);
    } else {
        if (!d.contains("recipe") || !d["recipe"].is_string()) throw std::invalid_argument("/recipe: expected a recipe name");
        c = synthesise_clip(d["recipe"].get<std::string>(), seed);
        if (!c) {
            std::string names;
            for (const auto& r : recipes()) names += std::string(names.empty() ? "" : ", ") + r.name;
            throw std::invalid_argument("/recipe: unknown recipe '" + d["recipe"].get<std::string>() + "' (" + names + ")");
        }
    }
    if (d.contains("length")) {
        if (!d["length"].is_number() || d["length"].get<float>() <= 0.0f || d["length"].get<float>() > 600.0f)
            throw std::invalid_argument("/length: expected seconds (above 0, up to 600)");
        // Pads with silence or cuts without a fade: the 0.4 s coin with length 1.5 gains 1.1 s of
        // silence. Done before the volume step, so the peak is measured on what remains.
        c->samples.resize(frames(d["length"].get<float>()), 0.0f);
    }
    if (d.contains("volume")) {
        if (!d["volume"].is_number() || d["volume"].get<float>() < 0.0f || d["volume"].get<float>() > 1.0f)
            throw std::invalid_argument("/volume: expected 0 to 1");
        // Sets the peak outright instead of scaling the current level: volume 0.5 gives a peak of
        // 0.4, and 0 silences the clip.
        normalise(c->samples, 0.8f * d["volume"].get<float>());
    }
    if (d.contains("loopable")) {
        if (!d["loopable"].is_boolean()) throw std::invalid_argument("/loopable: expected true or false");
        c->loopable = d["loopable"].get<bool>();
    }
    return c;
}

std::shared_ptr<AudioClip> load_wav_clip(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) throw std::runtime_error(SDL_GetError());
    SDL_AudioCVT cvt;
    // Negative means the conversion is unsupported, 0 that the data already has the wanted format,
    // and 1 that it must be converted.
    int r = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, AudioClip::sample_rate);
    if (r < 0) {
        SDL_FreeWAV(buf);
        throw std::runtime_error(SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size,
    // `len_mult` times the input. Copying into a vector also lets SDL's own buffer be freed before
    // anything below can throw.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (r > 0 && SDL_ConvertAudio(&cvt) < 0) throw std::runtime_error(SDL_GetError());
    // `len_cvt` is filled in by the conversion, so without one the original length counts. The
    // division below drops an incomplete last sample.
    std::size_t bytes = r > 0 ? static_cast<std::size_t>(cvt.len_cvt) : len;
    auto c = std::make_shared<AudioClip>();
    c->samples.resize(bytes / sizeof(float));
    std::memcpy(c->samples.data(), work.data(), c->samples.size() * sizeof(float));
    return c;
}

}  // namespace tf
