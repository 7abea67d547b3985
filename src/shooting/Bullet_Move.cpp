/*
 * Sends both trigger entries and physical contacts through one tag test, stops_at, so a bullet
 * ends the same way whichever callback reports the hit.
 */
#include "shooting/Bullet_Move.h"

#include "platform/Game.h"

namespace tf {

bool Bullet_Move::stops_at(const SceneObject& o) {
    return o.tag == "enemy" || o.tag == "Street" || o.tag == "hardal" || o.tag == "coin";
}

void Bullet_Move::on_trigger_enter(Collider& other) {
    if (stops_at(other.object())) impact();
}

void Bullet_Move::on_contact(const Contact& contact) {
    if (contact.other_object && stops_at(*contact.other_object)) impact();
}

TF_COMPONENT(Bullet_Move) { t.inherits<PooledBullet>(); }

}  // namespace tf
