#include "stunt/Leve_StuntMod.h"

#include "platform/Game.h"
#include "stunt/SplineTrigger.h"
#include "stunt/StuntTrigger.h"

namespace tf {

void Leve_StuntMod::on_first_frame() { place_player(); }

void Leve_StuntMod::respwan() {
    place_player();
    log::debug("respwan");
}

bool Leve_StuntMod::place_player() {
    SceneObject* bike = player.get();
    SceneObject* spawn = PlayerSpawnPoint.get();
    if (!bike || !spawn) return false;
    SplineTrigger::end_rides(engine());
    StuntTrigger::end_flips(engine());
    // The teleport stops the bike dead and sweeps nothing between the two places.
    physics().teleport(*bike, spawn->position(), spawn->rotation(), true);
    if (auto* kit = bike->get_component<MotorbikeController>())
        kit->placed(spawn->position(), quat_to_euler(spawn->rotation()).y);
    return true;
}

Leve_StuntMod* Leve_StuntMod::active() { return engine().find_first<Leve_StuntMod>(); }

TF_COMPONENT(Leve_StuntMod) {
    TF_FIELD(PlayerSpawnPoint);
    TF_FIELD(player);
    TF_OP(respwan);
}

}  // namespace tf
