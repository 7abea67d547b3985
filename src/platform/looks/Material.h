#pragma once
// A material: colour, main texture and named texture and colour properties. Materials are shared
// assets ("materials/NAME"): every renderer naming the same path shares one object, so a texture
// set on it shows everywhere and stays for the rest of the run, across scene loads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/looks/AssetField.h"
#include "platform/looks/Texture.h"

namespace tf {

class Material {
public:
    // Property names that mean the main texture.
    static bool is_main_property(const std::string& property);

    std::string path;
    glm::vec4 colour{1.0f};
    bool transparent = false;  // blended; otherwise drawn opaque
    bool unlit = false;        // ignores lights and fog (sky, effects, UI-like quads)
    glm::vec2 tiling{1.0f};
    std::uint64_t version = 1;  // bumped by every change

    std::shared_ptr<Texture> main_texture() const { return main_texture_; }
    void set_main_texture(std::shared_ptr<Texture> t);

    // "_MainTex" and "_BaseMap" are the main texture; any other name is its own slot.
    std::shared_ptr<Texture> texture(const std::string& property) const;
    void set_texture(const std::string& property, std::shared_ptr<Texture> t);
    bool has_texture(const std::string& property) const { return texture(property) != nullptr; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // Named colours (the sky's "top", "horizon", "bottom"; "_EmissionColor", ...).
    glm::vec4 colour_property(const std::string& property, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void set_colour_property(const std::string& property, const glm::vec4& c);
    bool has_colour_property(const std::string& property) const { return colours_.count(property) != 0; }
    const std::map<std::string, glm::vec4>& colours() const { return colours_; }

    void set_colour(const glm::vec4& c) {
        colour = c;
        ++version;
    }

private:
    std::shared_ptr<Texture> main_texture_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;  // other than the main one
    std::map<std::string, glm::vec4> colours_;
};

template <>
struct AssetKind<Material> {
    static constexpr const char* kind = "material";
};

}  // namespace tf
