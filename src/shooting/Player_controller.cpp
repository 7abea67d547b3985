#include "shooting/Player_controller.h"

#include "platform/Game.h"

namespace tf {

Ref<Player_controller> Player_controller::Instance = Ref<Player_controller>::labelled("Player_controller::Instance");

void Player_controller::on_create() {
    if (!Instance) Instance = this;
}

TF_COMPONENT(Player_controller) {
    register_static_reset([] {
        Player_controller::Instance = nullptr;
    });
}

}  // namespace tf
