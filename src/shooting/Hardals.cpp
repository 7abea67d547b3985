/*
 * Bullet hits add to the bar, and the frame step tests it and runs the destruction once, with
 * `check` as the latch. Level_Manager picks up the isDestroyed pulse and pays the coins.
 */
#include "shooting/Hardals.h"

#include "platform/Game.h"
#include "shooting/Enemy_detecter.h"
#include "shooting/Shown.h"

namespace tf {

namespace {
constexpr float kBarrelHitDamage = 0.2f;
}  // namespace

void Hardals::on_first_frame() {
    check = false;
    isDestroyed = false;
}

void Hardals::on_trigger_enter(Collider& other) {
    if (other.object().tag != "bullet") return;
    if (Image* bar = healthBar.get()) bar->set_fill(bar->fill() + kBarrelHitDamage);
    set_shown(explosion, true);
}

void Hardals::on_frame() {
    Image* bar = healthBar.get();
    if (!bar || bar->fill() != 1.0f) return;
    // Comes before the `check` return, so the frame after the destruction ends the pulse.
    isDestroyed = false;
    if (check) return;
    set_shown(explosion, true);
    set_shown(barral, false);
    set_shown(HB, false);
    // Lowered by hand: once untagged below, the barrel no longer passes is_target, so its leaving
    // the volume would not clear the flag.
    if (Enemy_detecter* d = enemyDetector.get()) d->fire = false;
    object().tag = "Untagged";
    check = true;
    isDestroyed = true;
    call_later("Hide_Object", 1.0f);
}

void Hardals::Hide_Object() {
    set_shown(explosion, true);
    object().set_active(false);
}

TF_COMPONENT(Hardals) {
    t.field("healthBar", &Hardals::healthBar)
        .field("explosion", &Hardals::explosion)
        .field("enemyDetector", &Hardals::enemyDetector)
        .field("isDestroyed", &Hardals::isDestroyed)
        .field("barral", &Hardals::barral)
        .field("HB", &Hardals::HB)
        .field("check", &Hardals::check)
        .op("Hide_Object", &Hardals::Hide_Object);
}

}  // namespace tf
