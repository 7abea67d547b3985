/*
 * Polls the animator each frame and spawns bullets only under the "gunplay" tag. The flash stays
 * on between shots and goes off once the tag no longer matches.
 */
#include "shooting/Victory_Shooting.h"

#include "platform/Game.h"
#include "shooting/Shown.h"

namespace tf {

void Victory_Shooting::on_frame() {
    const Animator* man = victoryMan.get();
    if (!man || !man->current_tag_is("gunplay")) {
        set_shown(muzzelFlash, false);
        return;
    }
    const double now = game_time().clock;
    if (now <= nextFire) return;
    if (const SceneObject* proto = cBullet.get()) {
        const SceneObject* at = instentiatePoint.get();
        if (at) engine().instantiate(*proto, at->position(), at->rotation());
        else engine().instantiate(*proto);
    }
    set_shown(muzzelFlash, true);
    // Counted from `now`, so a long frame gives one shot, not a burst: fired at 10.0, next after
    // 10.2.
    nextFire = now + fireRate;
}

TF_COMPONENT(Victory_Shooting) {
    TF_FIELD(victoryMan);
    TF_FIELD(fireRate);
    TF_FIELD(nextFire);
    TF_FIELD(cBullet);
    TF_FIELD(instentiatePoint);
    TF_FIELD(muzzelFlash);
}

}  // namespace tf
