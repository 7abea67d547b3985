/*
 * Ends an enemy bullet on trigger entries alone, judging by the tag of the object it enters.
 */
#include "shooting/Bullet_move_enemy.h"

#include "platform/Game.h"

namespace tf {

void Bullet_move_enemy::on_trigger_enter(Collider& other) {
    const std::string& tag = other.object().tag;
    if (tag == "enemy") return;
    if (tag == "Street" || tag == "Player") impact();
}

TF_COMPONENT(Bullet_move_enemy) { t.inherits<PooledBullet>(); }

}  // namespace tf
