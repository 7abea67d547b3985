/*
 * Turns a one-frame flag on the listed vehicle roots into a shared event, passing over roots that
 * are empty or inactive.
 */
#include "shooting/Event_manager.h"

#include "platform/Game.h"
#include "shooting/Enemy_controller.h"

namespace tf {

void Event_manager::on_frame() {
    // A list shorter than kPolledCars simply ends the loop early.
    for (std::size_t i = 0; i < kPolledCars && i < Cars.size(); ++i) {
        SceneObject* root = Cars[i].get();
        if (!root || !root->active_in_scene()) continue;
        Enemy_controller* car = root->get_component_in_children<Enemy_controller>();
        if (car && car->destroy) carDestroy.raise();
    }
}

TF_COMPONENT(Event_manager) {
    t.field("Cars", &Event_manager::Cars);
}

}  // namespace tf
