/*
 * Keeps a fire flag in step with tagged objects in a trigger volume: entering or staying raises
 * it, leaving lowers it.
 */
#include "shooting/Enemy_detecter.h"

#include "platform/Game.h"
#include "shooting/MuzzleAim.h"

namespace tf {

bool Enemy_detecter::is_target(const SceneObject& o) { return o.tag == "enemy" || o.tag == "hardal" || o.tag == "coin"; }

void Enemy_detecter::on_first_frame() { fire = false; }

void Enemy_detecter::on_trigger_enter(Collider& other) {
    if (is_target(other.object())) fire = true;
}

void Enemy_detecter::on_trigger_stay(Collider& other) {
    if (!is_target(other.object())) return;
    fire = true;
    // The position is read anew on each stay, so the aim follows a target that moves inside the
    // volume.
    const glm::vec3 at = other.object().position();
    aim_muzzle(leftBulletPosition, at, true);
    aim_muzzle(rightBulletPosition, at, true);
}

// Also when another target is still inside: its next stay sets the flag again.
void Enemy_detecter::on_trigger_leave(Collider& other) {
    if (is_target(other.object())) fire = false;
}

// The muzzle references come from the scene; `fire` is reset at the start.
TF_COMPONENT(Enemy_detecter) {
    t.field("fire", &Enemy_detecter::fire)
        .field("leftBulletPosition", &Enemy_detecter::leftBulletPosition)
        .field("rightBulletPosition", &Enemy_detecter::rightBulletPosition);
}

}  // namespace tf
