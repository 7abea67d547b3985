#include "shooting/Auto_Shoot.h"

#include "platform/Game.h"

namespace tf {

void Auto_Shoot::on_first_frame() {
    GunPool::on_first_frame();
    shellFx = object().get_component<AudioSource>();
}

void Auto_Shoot::on_frame() {
    reset_pool();
    const bool target = enemyDetecter && enemyDetecter->fire;
    show_flash(target);
    if (AudioSource* s = shellFx.get(); s && s->enabled() != target) s->set_enabled(target);
    // "q" fires without a target, but neither the flash nor the sound follow it.
    if (target || engine().input.key("q")) {
        spin_barrel();
        try_fire();
    }
    expire_bullets();
}

TF_COMPONENT(Auto_Shoot) {
    t.inherits<GunPool>().field("enemyDetecter", &Auto_Shoot::enemyDetecter).field("shellFx", &Auto_Shoot::shellFx);
}

}  // namespace tf
