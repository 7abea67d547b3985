#include "flow/LerpToPosition.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/Game.h"

namespace tf {

void LerpToPosition::on_activate() { start_sequence(glide()); }

void LerpToPosition::ResetScene() { engine().load_scene(0); }

// Every move starts from the pose the object has at this activation, so a glide cut short by a
// deactivation resumes from where it stopped. The rotation is not snapped at the end.
Sequence LerpToPosition::glide() {
    SceneObject& self = object();
    const glm::vec3 from = self.position();
    const glm::quat from_rotation = self.rotation();
    float t = 0.0f;
    while (t < time) {
        SceneObject* target = positionToMoveTo.get();
        if (!target) co_return;
        const float f = std::clamp(t / time, 0.0f, 1.0f);
        self.set_position(glm::mix(from, target->position(), f));
        self.set_rotation(glm::normalize(glm::lerp(from_rotation, target->rotation(), f)));
        t += engine().time.dt;
        co_await next_frame();
    }
    if (SceneObject* target = positionToMoveTo.get()) self.set_position(target->position());
}

TF_COMPONENT(LerpToPosition) {
    TF_FIELD(positionToMoveTo);
    TF_FIELD(time);
    TF_OP(ResetScene);
}

}  // namespace tf
