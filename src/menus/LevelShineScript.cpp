#include "menus/LevelShineScript.h"

#include "platform/Game.h"

namespace tf {

bool LevelShineScript::once = true;

TF_COMPONENT(LevelShineScript) {
    register_static_reset([] {
        LevelShineScript::once = true;
    });
}

}  // namespace tf
