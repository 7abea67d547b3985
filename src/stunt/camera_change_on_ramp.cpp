/*
 * Writes fixed distance, height and angle to the shared `BikeCamera` on entry and on leaving. Only
 * a collider whose own object is tagged counts, and the latest event decides the view.
 */
#include "stunt/camera_change_on_ramp.h"

#include "platform/Game.h"

namespace tf {

void camera_change_on_ramp::on_trigger_enter(Collider& other) {
    if (other.object().tag != "Player") return;
    if (BikeCamera* cam = BikeCamera::instance()) {
        cam->distance = 6.1f;
        cam->height = 2.0f;
        cam->angle = 40.0f;
    }
}

void camera_change_on_ramp::on_trigger_leave(Collider& other) {
    if (other.object().tag != "Player") return;
    if (BikeCamera* cam = BikeCamera::instance()) {
        cam->height = 0.45f;
        cam->angle = 19.6f;
        cam->distance = 4.15f;
    }
    log::debug("trigger out");
}

TF_COMPONENT(camera_change_on_ramp) {}

}  // namespace tf
