/*
 * Flies a bullet while its visible part is active and, on impact, swaps that part for the effect
 * until a delayed call hides it. An impact leaves the colliders off, so `rearm` has to run before
 * the bullet can hit again.
 */
#include "shooting/PooledBullet.h"

#include "platform/Game.h"

namespace tf {

// At 30 frames per second the factor is 60 / 30 = 2, so a `speed` of 3 moves the bullet 6 units in
// that frame.
float PooledBullet::frame_factor() { return game_time().dt * 60.0f; }

void PooledBullet::on_frame() {
    SceneObject* b = bullet.get();
    if (!b || !b->active_in_scene()) return;
    object().translate(object().forward() * (static_cast<float>(speed) * frame_factor()), true);
    if (SceneObject* x = explosion.get()) x->set_position(object().position());
}

void PooledBullet::impact() {
    if (SceneObject* x = explosion.get()) x->set_position(object().position());
    // Hiding this part also stops on_frame from moving the bullet, which keeps the effect at the
    // impact point.
    if (SceneObject* b = bullet.get()) b->set_active(false);
    if (SceneObject* x = explosion.get()) x->set_active(true);
    call_later("EnableBullet", enableAterTime);
    // A spent bullet lies still until its lifetime ends; switched off, it cannot hit anything
    // that runs into it meanwhile.
    set_colliders(false);
}

void PooledBullet::EnableBullet() {
    if (SceneObject* x = explosion.get()) x->set_active(false);
}

void PooledBullet::rearm() { set_colliders(true); }

void PooledBullet::set_colliders(bool on) {
    for (const auto& c : object().components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && !col->destroyed() && col->enabled() != on) col->set_enabled(on);
}

TF_COMPONENT(PooledBullet) {
    t.field("speed", &PooledBullet::speed)
        .field("bullet", &PooledBullet::bullet)
        .field("explosion", &PooledBullet::explosion)
        .field("enableAterTime", &PooledBullet::enableAterTime)
        .op("EnableBullet", &PooledBullet::EnableBullet);
}

}  // namespace tf
