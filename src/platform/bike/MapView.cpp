/*
 * After the frame's other updates, places its object above the target and points it down, looking
 * the target up by tag only while it holds none.
 */
#include "platform/bike/MapView.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

void MapView::on_late_frame() {
    if (!target) target = engine().find_object_with_tag("Player");
    SceneObject* t = target.get();
    if (!t) return;
    float yaw = 0.0f;
    const glm::vec3 f = t->forward();
    // A target pointing straight up or down has no heading, so yaw stays 0.
    if (turn && std::abs(f.x) + std::abs(f.z) > 1e-3f) yaw = glm::degrees(std::atan2(f.x, f.z));
    object().set_position(t->position() + glm::vec3(0.0f, height, 0.0f));
    object().set_rotation(euler_to_quat({90.0f, yaw, 0.0f}));
}

TF_COMPONENT(MapView) {
    TF_FIELD(target);
    TF_FIELD(height);
    TF_FIELD(turn);
}

}  // namespace tf
