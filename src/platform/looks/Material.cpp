/*
 * Reads and writes a material's textures and colours by property name, sending the main names to
 * dedicated fields and the rest to maps; each setter raises version, even when the value is
 * unchanged.
 */
#include "platform/looks/Material.h"

namespace tf {

bool Material::is_main_property(const std::string& p) { return p == "_MainTex" || p == "_BaseMap" || p.empty(); }

void Material::set_main_texture(std::shared_ptr<Texture> t) {
    main_texture_ = std::move(t);
    ++version;
}

std::shared_ptr<Texture> Material::texture(const std::string& property) const {
    if (is_main_property(property)) return main_texture_;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::set_texture(const std::string& property, std::shared_ptr<Texture> t) {
    if (is_main_property(property)) {
        // set_main_texture raises version itself, so returning here avoids counting one change
        // twice.
        set_main_texture(std::move(t));
        return;
    }
    // A null texture removes the slot, so textures_ holds no null entries.
    if (t) textures_[property] = std::move(t);
    else textures_.erase(property);
    ++version;
}

glm::vec4 Material::colour_property(const std::string& property, const glm::vec4& fallback) const {
    if (property == "_Color" || property == "_BaseColor") return colour;
    auto it = colours_.find(property);
    return it == colours_.end() ? fallback : it->second;
}

void Material::set_colour_property(const std::string& property, const glm::vec4& c) {
    if (property == "_Color" || property == "_BaseColor") colour = c;
    else colours_[property] = c;
    ++version;
}

}  // namespace tf
