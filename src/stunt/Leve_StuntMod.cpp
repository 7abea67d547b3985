/*
 * The first frame and `respwan` share `place_player`, which reads the spawn pose and passes it to
 * `respawn_at`. That static function also serves other respawns, so what every move of the bike
 * needs belongs there.
 */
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
    // Without both ends nothing happens: running rides and flips go on too.
    if (!bike || !spawn) return false;
    respawn_at(*bike, spawn->position(), spawn->rotation());
    return true;
}

void Leve_StuntMod::respawn_at(SceneObject& bike, const glm::vec3& position, const glm::quat& rotation) {
    SplineTrigger::end_rides(engine());
    StuntTrigger::end_flips(engine());
    physics().teleport(bike, position, rotation, true);
    // The kit gets only the heading; pitch reaches the bike through the teleport alone.
    if (auto* kit = bike.get_component<MotorbikeController>()) kit->placed(position, quat_to_euler(rotation).y);
}

Leve_StuntMod* Leve_StuntMod::active() { return engine().find_first<Leve_StuntMod>(); }

TF_COMPONENT(Leve_StuntMod) {
    TF_FIELD(PlayerSpawnPoint);
    TF_FIELD(player);
    TF_OP(respwan);
}

}  // namespace tf
