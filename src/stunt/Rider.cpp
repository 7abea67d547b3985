#include "stunt/Rider.h"

#include "platform/Game.h"
#include "shooting/Player_controller.h"
#include "stunt/Leve_StuntMod.h"

namespace tf::stunt {

// SEAM: the rider's `player` field and its slow_down_Bike_speed come with the combat work; until
// they are on this branch both are reached through the registry by name, and a rider without them
// counts as absent.
SceneObject* rider_bike() {
    if (Player_controller* pc = Player_controller::Instance.get()) {
        if (const FieldInfo* f = pc->type().field("player")) {
            Value v = f->get(*pc);
            if (SceneObject* o = v.object()) return o;
        }
    }
    if (Leve_StuntMod* level = Leve_StuntMod::active()) return level->player.get();
    return nullptr;
}

void respawn(SceneObject& bike, const glm::vec3& position, const glm::quat& rotation) {
    physics().teleport(bike, position, rotation, true);
}

void stop_rider() {
    Player_controller* pc = Player_controller::Instance.get();
    std::string why;
    if (!pc || !call_operation(*pc, "slow_down_Bike_speed", Value(), &why))
        log::debug("stunt finish: no rider to stop{}", why.empty() ? "" : " (" + why + ")");
}

}  // namespace tf::stunt
