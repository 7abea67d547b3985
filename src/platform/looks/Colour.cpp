/*
 * Turns a JSON colour into RGBA floats. parse_colour reads hex strings and arrays itself and hands
 * any other string to named_colour. Input that fits no form gives nullopt, which leaves the error
 * message to the caller.
 */
#include "platform/looks/Colour.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tf {

std::optional<glm::vec4> named_colour(const std::string& raw) {
    static const std::map<std::string, glm::vec4> names = {
        {"white", {1, 1, 1, 1}},          {"black", {0, 0, 0, 1}},         {"red", {0.85f, 0.15f, 0.12f, 1}},
        {"green", {0.2f, 0.65f, 0.2f, 1}}, {"blue", {0.15f, 0.35f, 0.85f, 1}}, {"yellow", {0.95f, 0.85f, 0.15f, 1}},
        {"orange", {0.95f, 0.55f, 0.1f, 1}}, {"purple", {0.55f, 0.2f, 0.7f, 1}}, {"pink", {0.95f, 0.5f, 0.7f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},  {"gray", {0.5f, 0.5f, 0.5f, 1}},  {"brown", {0.45f, 0.3f, 0.15f, 1}},
        {"sand", {0.86f, 0.76f, 0.52f, 1}}, {"grass", {0.3f, 0.55f, 0.2f, 1}}, {"snow", {0.93f, 0.95f, 0.98f, 1}},
        {"rock", {0.45f, 0.43f, 0.4f, 1}}, {"dirt", {0.5f, 0.36f, 0.22f, 1}}, {"asphalt", {0.2f, 0.2f, 0.22f, 1}},
        {"gold", {0.95f, 0.75f, 0.2f, 1}}, {"silver", {0.75f, 0.76f, 0.78f, 1}}, {"cyan", {0.2f, 0.8f, 0.85f, 1}},
        {"tree", {0.18f, 0.4f, 0.15f, 1}}, {"bush", {0.25f, 0.48f, 0.18f, 1}}, {"ice", {0.75f, 0.88f, 0.95f, 1}},
        {"lava", {0.9f, 0.3f, 0.05f, 1}},  {"mud", {0.35f, 0.26f, 0.16f, 1}}, {"wood", {0.55f, 0.38f, 0.2f, 1}},
    };
    std::string n = raw;
    // Keys are lower case, so "Red" matches "red". The unsigned char parameter matters because
    // std::tolower is undefined for negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = names.find(n);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

std::optional<glm::vec4> parse_colour(const nlohmann::json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') {
            // A '#' plus six or eight digits.
            if (s.size() != 7 && s.size() != 9) return std::nullopt;
            glm::vec4 c(1.0f);
            // Takes one pair of digits per channel: "#ff8000" gives 255/255 = 1, 128/255 = about
            // 0.5 and 0. Without a fourth pair, alpha keeps the 1 it was filled with.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                // Checked before std::stoi, which would throw on "zz" and quietly read "1g" as 1.
                if (!std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
                    return std::nullopt;
                c[static_cast<int>(i / 2)] = static_cast<float>(std::stoi(s.substr(i + 1, 2), nullptr, 16)) / 255.0f;
            }
            return c;
        }
        return named_colour(s);
    }
    // Three numbers leave alpha at 1. Values are taken as written, without clamping to 0..1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return std::nullopt;
            c[static_cast<int>(i)] = j[i].get<float>();
        }
        return c;
    }
    return std::nullopt;
}

}  // namespace tf
