#include "shooting/GunPool.h"

#include "platform/Game.h"
#include "shooting/PooledBullet.h"

namespace tf {

namespace {
constexpr float kReadyDistance = 1.0f;  // a bullet this close to the muzzle can be fired
// Room in the list of fired bullets for a pool of this many, made as the scene loads.
constexpr std::size_t kLoadedPool = 8;

std::size_t out_room(std::size_t pool) { return pool * 2 + 4; }  // with room for re-fired elements
}  // namespace

// A gun of the second wave sits switched off until it joins the fight, which is a frame of play:
// its list must not be made then.
GunPool::GunPool() { out_.reserve(out_room(kLoadedPool)); }

void GunPool::on_first_frame() {
    // Each shot adds one entry; a pool-sized reserve keeps steady fire from allocating.
    out_.reserve(out_room(bullet.size()));
}

void GunPool::on_deactivate() { out_.clear(); }

void GunPool::reset_pool() {
    SceneObject* muzzle = bulletposition.get();
    if (!muzzle) return;
    const glm::vec3 at = muzzle->position();
    for (const Ref<SceneObject>& r : bullet) {
        SceneObject* e = r.get();
        if (!e || e->active_in_scene() || e->position() == at) continue;
        e->set_position(at);
        e->set_rotation(muzzle->rotation());
    }
}

void GunPool::spin_barrel() {
    if (SceneObject* s = GunSpin.get()) s->rotate({0.0f, 0.0f, static_cast<float>(rotatespeed) * game_time().dt});
}

void GunPool::show_flash(bool on) {
    if (SceneObject* f = muzzelFlash.get(); f && f->active_self() != on) f->set_active(on);
}

bool GunPool::try_fire() {
    Time& t = game_time();
    SceneObject* muzzle = bulletposition.get();
    if (!muzzle || !(t.clock > static_cast<double>(nextFire))) return false;
    const glm::vec3 at = muzzle->position();
    for (std::size_t i = 0; i < bullet.size(); ++i) {
        SceneObject* e = bullet[i].get();
        if (!e || glm::distance(e->position(), at) > kReadyDistance) continue;
        if (SceneObject* visible = e->child(0); visible && !visible->active_self()) visible->set_active(true);
        if (auto* b = e->get_component<PooledBullet>()) b->rearm();
        if (!e->active_self()) e->set_active(true);
        if (SceneObject* tpl = shell.get()) {
            SceneObject* place = shellPosition.get() ? shellPosition.get() : muzzle;
            engine().instantiate(*tpl, place->position(), place->rotation());
        }
        nextFire = static_cast<float>(t.clock + fireRate);
        out_.push_back({static_cast<int>(i), t.clock + bulletRange});
        return true;
    }
    return false;
}

void GunPool::expire_bullets() {
    const double now = game_time().clock;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < out_.size(); ++i) {
        const Out o = out_[i];
        if (o.due > now) {
            out_[keep++] = o;
            continue;
        }
        if (o.index < static_cast<int>(bullet.size())) {
            SceneObject* e = bullet[static_cast<std::size_t>(o.index)].get();
            if (e && e->active_in_scene()) e->set_active(false);
        }
    }
    out_.resize(keep);
}

TF_COMPONENT(GunPool) {
    t.field("bulletposition", &GunPool::bulletposition)
        .field("shellPosition", &GunPool::shellPosition)
        .field("bullet", &GunPool::bullet)
        .field("shell", &GunPool::shell)
        .field("bulletRange", &GunPool::bulletRange)
        .field("GunSpin", &GunPool::GunSpin)
        .field("muzzelFlash", &GunPool::muzzelFlash)
        .field("rotatespeed", &GunPool::rotatespeed)
        .field("fireRate", &GunPool::fireRate)
        .field("nextFire", &GunPool::nextFire);
}

}  // namespace tf
