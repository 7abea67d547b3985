#pragma once
// A sound clip: mono PCM samples at 44.1 kHz, as floats in [-1, 1]. Clips are shared assets
// ("sounds/NAME"): a WAV file, a JSON synthesis description, or, when neither exists, a sound
// synthesised from the name (click, coin, gun burst, explosion, engine idle and high revs,
// checkpoint, stunt exclamations, victory and menu music).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/looks/AssetField.h"

namespace tf {

class AudioClip {
public:
    static constexpr int sample_rate = 44100;

    std::string path;
    std::vector<float> samples;  // mono
    bool loopable = false;       // made to loop seamlessly (music, engine hum)
    std::uint64_t version = 1;

    float length() const { return static_cast<float>(samples.size()) / sample_rate; }
    // The same samples as 16-bit integers, for output devices that want them.
    std::vector<std::int16_t> to_int16() const;
};

template <>
struct AssetKind<AudioClip> {
    static constexpr const char* kind = "audio_clip";
};

// Synthesis recipes by name. Returns nullptr for a name that matches no recipe.
std::shared_ptr<AudioClip> synthesise_clip(const std::string& recipe, std::uint32_t seed = 1);
// A literal name is a recipe, not a JSON text.
inline std::shared_ptr<AudioClip> synthesise_clip(const char* recipe, std::uint32_t seed = 1) {
    return synthesise_clip(std::string(recipe), seed);
}
// The recipe a clip name selects: the name itself when it is a recipe, else the first recipe whose
// keywords appear in it ("Coin_pickup" -> "coin"), else "tone".
std::string recipe_for_name(const std::string& name);
// {"recipe": "coin", "seed": 3, "volume": 0.8, "length": 1.5 (trims or pads)}, or a tone
// {"tone": 440, "length": 0.3}. Throws std::invalid_argument naming the key.
std::shared_ptr<AudioClip> synthesise_clip(const nlohmann::json& description);
// Reads a WAV file (any format the decoder knows), mixed down to mono and resampled to 44.1 kHz.
// Throws std::runtime_error with the reason.
std::shared_ptr<AudioClip> load_wav_clip(const std::string& file);

}  // namespace tf
