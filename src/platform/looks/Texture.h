#pragma once
// A texture as a CPU-side RGBA8 pixel buffer. The drawing backend uploads it and re-uploads it when
// `version` changes. Textures are shared assets ("textures/NAME"): an image file, a small JSON
// description of a generated pattern, or, when neither exists, a pattern guessed from the name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/looks/AssetField.h"

namespace tf {

class Texture {
public:
    std::string path;  // the asset path, or a generated name
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
    std::uint64_t version = 1;
    bool repeat = true;    // wrap (tiling) rather than clamp
    bool smooth = true;    // linear filtering

    Texture() = default;
    Texture(int w, int h, const glm::vec4& fill = glm::vec4(1.0f));

    void resize(int w, int h, const glm::vec4& fill = glm::vec4(1.0f));
    glm::vec4 pixel(int x, int y) const;  // clamped to the edges
    void set_pixel(int x, int y, const glm::vec4& c);  // ignored outside
    void touch() { ++version; }  // after editing rgba directly
    glm::vec4 average() const;
};

template <>
struct AssetKind<Texture> {
    static constexpr const char* kind = "texture";
};

// Generated patterns. A description is {"pattern": "noise"|"stripes"|"checks"|"gradient"|"solid",
// "size": 64 or [w, h], "colours": ["#rrggbb", ...], "scale": cells or stripes across, "seed": N,
// "vertical": bool}. Throws std::invalid_argument naming the bad key.
std::shared_ptr<Texture> generate_texture(const nlohmann::json& description, const std::string& name);
// A pattern from a bare name: words in it choose the pattern and colours ("rock" -> grey noise,
// "checks_red_white" -> red and white checks, "sand", "grass", "snow", "asphalt", ...).
std::shared_ptr<Texture> generate_named_texture(const std::string& name);

}  // namespace tf
