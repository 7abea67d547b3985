#pragma once
// Turning a gun muzzle towards a target, for the rider's and the enemies' detectors.
#include <glm/glm.hpp>

#include "platform/Game.h"

namespace tf {

// `level`: the muzzle keeps its own height and so only turns horizontally.
inline void aim_muzzle(const Ref<SceneObject>& muzzle, glm::vec3 target, bool level) {
    SceneObject* m = muzzle.get();
    if (!m) return;
    if (level) target.y = m->position().y;
    if (target != m->position()) m->look_at(target);
}

}  // namespace tf
