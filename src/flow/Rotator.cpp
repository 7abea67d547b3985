/*
 * Turns its object a little each frame, unless the stunt mode preference is set.
 */
#include "flow/Rotator.h"

#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void Rotator::on_frame() {
    if (prefs().get_int(keys::StuntMode) != 0) return;
    // Scaled by the frame time: rotateAngle 90 at speed 2 gives 3.6 degrees in a 0.02 s frame.
    const float degrees = rotateAngle * engine().time.dt * speed;
    glm::vec3 axis(0.0f, 0.0f, 1.0f);  // any value past y turns about z
    if (angle == x) axis = glm::vec3(1.0f, 0.0f, 0.0f);
    else if (angle == y) axis = glm::vec3(0.0f, 1.0f, 0.0f);
    object().rotate(axis * degrees);
}

TF_COMPONENT(Rotator) {
    TF_FIELD(angle);
    TF_FIELD(speed);
    TF_FIELD(rotateAngle);
}

}  // namespace tf
