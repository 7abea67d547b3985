#include "stunt/CheckPointStuntMode.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/Game.h"
#include "shooting/Player_controller.h"
#include "stunt/Leve_StuntMod.h"
#include "stunt/StuntModeCheckPointHandler.h"

namespace tf {

void CheckPointStuntMode::on_trigger_enter(Collider& other) {
    SceneObject* root = other.object().root();
    if (root->tag != "Player") return;
    log::debug("*******NAME***************{}", root->name);
    if (auto* handler = root->get_component<StuntModeCheckPointHandler>()) handler->remember(object());
    if (AudioSource* s = CheckPointSound.get()) s->Play();
    if (auto* spinner = object().get_component<MoveRotate>()) spinner->set_enabled(true);
    // Off, the volume reports nothing more: the checkpoint is reached once per level load.
    if (auto* box = object().get_component<BoxCollider>()) box->set_enabled(false);
    app_services().vibrate();
    for (const auto& child : object().children())
        if (auto* r = child->get_component<MeshRenderer>()) r->material = CheckPointCollected;
}

namespace {
// The rider's bike; a scene without a rider (a bare track) puts back the bike its level places.
SceneObject* rider_bike() {
    if (Player_controller* pc = Player_controller::Instance.get())
        if (SceneObject* bike = pc->player.get()) return bike;
    Leve_StuntMod* level = Leve_StuntMod::active();
    return level ? level->player.get() : nullptr;
}
}  // namespace

void CheckPointStuntMode::RespawnBike() { respawn_at_last_checkpoint(); }

void CheckPointStuntMode::respawn_at_last_checkpoint() {
    SceneObject* bike = rider_bike();
    if (!bike) return;
    StuntModeCheckPointHandler* handler = StuntModeCheckPointHandler::Instance.get();
    std::optional<Pose> pose = handler ? handler->respawn_pose() : std::nullopt;
    if (!pose) {
        // No checkpoint reached yet: the start of the level is the last safe place.
        if (Leve_StuntMod* level = Leve_StuntMod::active()) level->place_player();
        return;
    }
    // Upright: the checkpoint's pitch and heading, never its roll.
    glm::vec3 e = quat_to_euler(pose->rotation);
    Leve_StuntMod::respawn_at(*bike, pose->position, euler_to_quat({e.x, e.y, 0.0f}));
}

TF_COMPONENT(CheckPointStuntMode) {
    TF_FIELD(CheckPointSound);
    TF_FIELD(CheckPointCollected);
    TF_OP(RespawnBike);
}

}  // namespace tf
