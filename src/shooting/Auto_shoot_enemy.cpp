/*
 * Holds an enemy gun idle until a delayed GunsActivate call arms it, then on each frame lets the
 * rider detector decide whether the inherited pool, flash, barrel and firing steps run.
 */
#include "shooting/Auto_shoot_enemy.h"

#include "platform/Game.h"

namespace tf {

void Auto_shoot_enemy::on_first_frame() {
    GunPool::on_first_frame();
    gunsActive = false;
    call_later("GunsActivate", static_cast<float>(gunActiveWait));
}

void Auto_shoot_enemy::GunsActivate() { gunsActive = true; }

void Auto_shoot_enemy::on_frame() {
    if (!gunsActive) return;
    reset_pool();
    const bool rider = playerDetector && playerDetector->fire;
    show_flash(rider);
    if (rider) {
        spin_barrel();
        try_fire();
    }
    // Runs with or without a rider in sight, so bullets already fired still expire after firing
    // stops.
    expire_bullets();
}

TF_COMPONENT(Auto_shoot_enemy) {
    t.inherits<GunPool>()
        .field("playerDetector", &Auto_shoot_enemy::playerDetector)
        .field("gunsActive", &Auto_shoot_enemy::gunsActive)
        .field("gunActiveWait", &Auto_shoot_enemy::gunActiveWait)
        .op("GunsActivate", &Auto_shoot_enemy::GunsActivate);
}

}  // namespace tf
