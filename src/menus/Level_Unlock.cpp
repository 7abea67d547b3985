#include "menus/Level_Unlock.h"

#include "platform/Game.h"

namespace tf {

bool Level_Unlock::once = true;
Ref<Level_Unlock> Level_Unlock::Instance = Ref<Level_Unlock>::labelled("Level_Unlock::Instance");

void Level_Unlock::on_create() { Instance = this; }

TF_COMPONENT(Level_Unlock) {
    register_static_reset([] {
        Level_Unlock::once = true;
        Level_Unlock::Instance = nullptr;
    });
}

}  // namespace tf
