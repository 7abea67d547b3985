/*
 * Logs the other object's name on contact; a contact without an object is skipped.
 */
#include "shooting/Collision_detector.h"

#include "platform/Game.h"

namespace tf {

void Collision_detector::on_contact(const Contact& contact) {
    if (contact.other_object) log::info("{}", contact.other_object->name);
}

TF_COMPONENT(Collision_detector) {}

}  // namespace tf
