#include "shooting/Player_detecter.h"

#include "platform/Game.h"
#include "shooting/MuzzleAim.h"

namespace tf {

void Player_detecter::on_first_frame() { fire = false; }

void Player_detecter::on_trigger_enter(Collider& other) {
    if (other.object().tag == "Player") fire = true;
}

void Player_detecter::on_trigger_stay(Collider& other) {
    if (other.object().tag != "Player") return;
    fire = true;
    const glm::vec3 at = other.object().position();
    aim_muzzle(leftBulletPosition, at, false);
    aim_muzzle(rightBulletPosition, at, false);
}

// Whatever leaves: the next physics step sets it again while the rider is still inside.
void Player_detecter::on_trigger_leave(Collider&) { fire = false; }

TF_COMPONENT(Player_detecter) {
    t.field("fire", &Player_detecter::fire)
        .field("leftBulletPosition", &Player_detecter::leftBulletPosition)
        .field("rightBulletPosition", &Player_detecter::rightBulletPosition);
}

}  // namespace tf
