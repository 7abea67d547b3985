/*
 * Takes a light's direction from its object and finds the sun by scanning the engine's lights.
 */
#include "platform/looks/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

glm::vec3 Light::direction() const { return object().forward(); }

Light* Light::sun(const Engine& e) {
    Light* best = nullptr;
    e.visit_all<Light>([&best](Light& l) {
        // The strict comparison keeps the first visited of equally bright lights; with no
        // directional light the result stays nullptr.
        if (l.kind == Kind::directional && (!best || l.intensity > best->intensity)) best = &l;
    });
    return best;
}

}  // namespace tf

using tf::Light;
TF_COMPONENT(Light) {
    TF_FIELD(kind);
    TF_FIELD(colour);
    TF_FIELD(intensity);
    TF_FIELD(range);
    TF_FIELD(shadows);
}
