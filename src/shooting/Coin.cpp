/*
 * Breaks a crate in two steps: a bullet's trigger entry only sets `health`, and the next on_frame
 * carries out the destruction once, with `check` barring a repeat.
 */
#include "shooting/Coin.h"

#include "platform/Game.h"
#include "shooting/Enemy_detecter.h"
#include "shooting/Shown.h"

namespace tf {

void Coin::on_first_frame() {
    check = false;
    isDestroyed = false;
    health = false;
}

void Coin::on_trigger_enter(Collider& other) {
    if (other.object().tag != "bullet") return;
    health = true;
    log::info("coin hit trigger");
}

void Coin::on_frame() {
    if (!health) return;
    // Cleared before the `check` test, so the frame after the destruction ends the pulse even
    // though it returns early.
    isDestroyed = false;
    if (check) return;
    set_shown(create, false);
    set_shown(glow, false);
    set_shown(explosion, true);
    if (Enemy_detecter* d = enemyDetector.get()) d->fire = false;
    // Bullet_Move::stops_at no longer matches this tag, so later bullets pass through.
    object().tag = "Untagged";
    call_later("Hide_Object", 3.0f);
    check = true;
    isDestroyed = true;
}

void Coin::Hide_Object() { object().set_active(false); }

TF_COMPONENT(Coin) {
    t.field("explosion", &Coin::explosion)
        .field("enemyDetector", &Coin::enemyDetector)
        .field("isDestroyed", &Coin::isDestroyed)
        .field("create", &Coin::create)
        .field("glow", &Coin::glow)
        .field("check", &Coin::check)
        .field("health", &Coin::health)
        .op("Hide_Object", &Coin::Hide_Object);
}

}  // namespace tf
