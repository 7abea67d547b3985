#include "platform/sdk/AdTypes.h"

#include <algorithm>

#include "platform/core/Reflection.h"

namespace tf {

const char* ad_size_name(AdSize s) {
    switch (s) {
        case AdSize::banner: return "banner";
        case AdSize::medium_rectangle: return "medium_rectangle";
        case AdSize::iab_banner: return "iab_banner";
        case AdSize::leaderboard: return "leaderboard";
        case AdSize::smart_banner: return "smart_banner";
    }
    return "?";
}

std::optional<AdSize> parse_ad_size(std::string_view name) {
    for (AdSize s : {AdSize::banner, AdSize::medium_rectangle, AdSize::iab_banner, AdSize::leaderboard,
                     AdSize::smart_banner})
        if (name == ad_size_name(s)) return s;
    return std::nullopt;
}

glm::vec2 ad_size_points(AdSize s, glm::vec2 screen) {
    switch (s) {
        case AdSize::banner: return {320, 50};
        case AdSize::medium_rectangle: return {300, 250};
        case AdSize::iab_banner: return {468, 60};
        case AdSize::leaderboard: return {728, 90};
        // The width follows the screen and the height goes in steps: a 360 x 640 screen gets 360 x
        // 50, while a height of exactly 400 still gets 32.
        case AdSize::smart_banner: return {screen.x, screen.y <= 400 ? 32.0f : screen.y <= 720 ? 50.0f : 90.0f};
    }
    return {320, 50};
}

// A range check is enough because the codes run without gaps from top (0) to centre (6).
bool valid_ad_position(int code) { return code >= ad_position::top && code <= ad_position::centre; }

const char* ad_fill_name(AdFill f) {
    switch (f) {
        case AdFill::interstitial: return "interstitial";
        case AdFill::cp: return "cp";
        case AdFill::rewarded: return "rewarded";
        case AdFill::banner: return "banner";
    }
    return "?";
}

std::optional<AdFill> parse_ad_fill(std::string_view name) {
    // The casts need the enumerators to run from 0 without gaps and ad_fill_kinds to match their
    // number. A new kind also needs its case in ad_fill_name, or its name will not parse.
    for (int i = 0; i < ad_fill_kinds; ++i)
        if (name == ad_fill_name(static_cast<AdFill>(i))) return static_cast<AdFill>(i);
    return std::nullopt;
}

void AdSettings::read(const nlohmann::json& j, std::vector<std::string>& problems) {
    const std::string at = "sdk/ads";
    if (!j.is_object()) {
        problems.push_back(at + ": expected an object, got " + json_kind(j));
        return;
    }
    // An absent key is no problem and keeps the current value; a wrong type keeps it too but is
    // reported.
    auto number = [&](const char* key, double& out) {
        if (!j.contains(key)) return;
        if (j[key].is_number()) out = j[key].get<double>();
        else problems.push_back(at + "/" + key + ": expected a number, got " + json_kind(j[key]));
    };
    number("init_delay", init_delay);
    number("load_latency", load_latency);
    number("rewarded_seconds", rewarded_seconds);
    number("interstitial_close_after", interstitial_close_after);
    // Only these two are raised to zero. A negative init_delay or interstitial_close_after has a
    // meaning of its own, waiting for an explicit call or for the close button.
    load_latency = std::max(0.0, load_latency);
    rewarded_seconds = std::max(0.0, rewarded_seconds);
    if (j.contains("watch_rewarded")) {
        if (j["watch_rewarded"].is_boolean()) watch_rewarded = j["watch_rewarded"].get<bool>();
        else problems.push_back(at + "/watch_rewarded: expected true or false, got " + json_kind(j["watch_rewarded"]));
    }
    if (j.contains("fill")) {
        const auto& f = j["fill"];
        if (!f.is_object()) {
            problems.push_back(at + "/fill: expected an object of kind: true|false, got " + json_kind(f));
        } else {
            // Kinds are set one by one, so {"banner": false} turns off banners and leaves the
            // other three as they were.
            for (const auto& [key, v] : f.items()) {
                auto kind = parse_ad_fill(key);
                if (!kind) problems.push_back(at + "/fill/" + key + ": unknown kind (interstitial, cp, rewarded, banner)");
                else if (!v.is_boolean()) problems.push_back(at + "/fill/" + key + ": expected true or false, got " + json_kind(v));
                else set_fill(*kind, v.get<bool>());
            }
        }
    }
    if (j.contains("cp_units")) {
        const auto& u = j["cp_units"];
        if (!u.is_array()) {
            problems.push_back(at + "/cp_units: expected a list of unit identifiers, got " + json_kind(u));
        } else {
            // Unlike fill, a list replaces the earlier units, so an empty one removes them all.
            // Entries that are not text are reported by index and skipped.
            cp_units.clear();
            for (std::size_t i = 0; i < u.size(); ++i) {
                if (u[i].is_string()) cp_units.push_back(u[i].get<std::string>());
                else problems.push_back(at + "/cp_units/" + std::to_string(i) + ": expected text, got " + json_kind(u[i]));
            }
        }
    }
    // A setting read above must be listed here as well, or the loop below reports it as unknown
    // although its value was taken.
    static const char* known[] = {"init_delay", "load_latency", "rewarded_seconds", "interstitial_close_after",
                                  "watch_rewarded", "fill", "cp_units"};
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) == std::end(known))
            problems.push_back(at + "/" + key + ": unknown setting");
    }
}

}  // namespace tf
