#pragma once
// Lights. The sun is the brightest enabled directional light; the drawing backend also takes a few
// point lights.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class Engine;

class Light : public Component {
public:
    enum class Kind { directional = 0, point = 1 };
    Kind kind = Kind::directional;
    glm::vec4 colour{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    bool shadows = true;

    // Directional lights shine along their object's forward (+Z) axis.
    glm::vec3 direction() const;

    static Light* sun(const Engine& e);
};

}  // namespace tf
