#pragma once
// Plain values of the advertising SDK stand-in: sizes, position codes, requests, the record of
// every call, and the settings that decide how the stand-in behaves (fill, latency, the viewer).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace tf {

// Standard banner sizes; a smart banner spans the screen width.
enum class AdSize { banner, medium_rectangle, iab_banner, leaderboard, smart_banner };
const char* ad_size_name(AdSize s);
std::optional<AdSize> parse_ad_size(std::string_view name);
// Size in density-independent points for a screen of the given height in points.
glm::vec2 ad_size_points(AdSize s, glm::vec2 screen_points);

// Banner position codes as the game passes them.
namespace ad_position {
inline constexpr int top = 0, bottom = 1, top_left = 2, top_right = 3, bottom_left = 4, bottom_right = 5, centre = 6;
}
bool valid_ad_position(int code);

// What the fill setting is kept for: the plain interstitial, the second interstitial placement
// ("cp", told apart by its unit identifier), rewarded videos and banners.
enum class AdFill { interstitial, cp, rewarded, banner };
inline constexpr int ad_fill_kinds = 4;
const char* ad_fill_name(AdFill f);
std::optional<AdFill> parse_ad_fill(std::string_view name);

// A load request with its one key/value extra (the consent flag travels this way).
struct AdRequest {
    std::string extra_key, extra_value;
    static AdRequest with_extra(std::string key, std::string value) { return {std::move(key), std::move(value)}; }
    std::string extra_text() const { return extra_key.empty() ? std::string() : extra_key + "=" + extra_value; }
};

struct AdReward {
    std::string type = "reward";
    int amount = 1;
};

struct AdInitStatus {
    bool ready = true;
    std::string description = "test advertising ready";
};

// One call into the SDK, with its arguments, for tests. Empty / -1 where the call has no such argument.
struct AdCall {
    std::string name;       // "Initialize", "LoadInterstitial", "ShowBanner", ...
    std::string unit;
    std::string kind;       // fill kind name of the ad it concerns
    int position = -1;
    std::string size;
    std::string extra;      // "npa=1"
    bool ok = true;         // false: refused (not loaded, destroyed, another ad on screen...)
    double time = 0.0;      // SDK clock (seconds of real time since the start)
};

struct AdSettings {
    std::array<bool, ad_fill_kinds> fill{true, true, true, true};
    double init_delay = 0.5;          // seconds; < 0 waits for complete_initialisation()
    double load_latency = 0.5;        // seconds from load to loaded (or failed)
    double rewarded_seconds = 5.0;    // length of a rewarded video
    bool watch_rewarded = true;       // false: the viewer closes it half-way, without the reward
    double interstitial_close_after = 3.0;  // seconds; <= 0 waits for the close button
    std::vector<std::string> cp_units;      // interstitial units that count as the "cp" placement

    bool fills(AdFill f) const { return fill[static_cast<int>(f)]; }
    void set_fill(AdFill f, bool on) { fill[static_cast<int>(f)] = on; }
    // Reads the "ads" object of the "sdk" configuration over these values. Each bad entry is
    // skipped and described in `problems` ("sdk/ads/load_latency: expected a number, got text").
    void read(const nlohmann::json& j, std::vector<std::string>& problems);
};

}  // namespace tf
