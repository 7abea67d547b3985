/*
 * Reads the selected level once, on the first frame, and switches the kick button and its image
 * together; either may be absent from the scene.
 */
#include "shooting/MyEnemySpawner.h"

#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void MyEnemySpawner::on_first_frame() {
    const bool shown = prefs().get_int(keys::SelectedLevel) != 0;
    if (SceneObject* b = kickButton.get()) b->set_active(shown);
    if (SceneObject* i = kickImage.get()) i->set_active(shown);
}

TF_COMPONENT(MyEnemySpawner) {
    t.field("kickButton", &MyEnemySpawner::kickButton).field("kickImage", &MyEnemySpawner::kickImage);
}

}  // namespace tf
