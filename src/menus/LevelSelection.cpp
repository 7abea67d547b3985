#include "menus/LevelSelection.h"

#include "platform/Game.h"

namespace tf {

int LevelSelection::selected_level = 0;

TF_COMPONENT(LevelSelection) {
    register_static_reset([] {
        LevelSelection::selected_level = 0;
    });
}

}  // namespace tf
