#pragma once
// The base of drawn UI elements (images and text labels): a colour with alpha and whether the
// element takes pointer and touch hits.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tf {

class UiGraphic : public Component {
public:
    glm::vec4 colour{1.0f};
    bool raycast_target = true;  // takes hits (and so blocks elements under it)

    float alpha() const { return colour.a; }
    void set_alpha(float a) { colour.a = a; }
    void set_colour(const glm::vec4& c) { colour = c; }
};

}  // namespace tf
