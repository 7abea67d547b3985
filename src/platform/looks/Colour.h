#pragma once
// Colours in asset files: "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] (0..1), or a plain
// name ("red", "white", "sand", ...).
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace tf {

std::optional<glm::vec4> parse_colour(const nlohmann::json& j);
std::optional<glm::vec4> named_colour(const std::string& name);

}  // namespace tf
