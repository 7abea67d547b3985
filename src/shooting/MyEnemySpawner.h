#pragma once
// Shows the level's kick control, except on the level with "SelectedLevel" 0.
#include "platform/Game.h"

namespace tf {

class MyEnemySpawner : public Component {
public:
    Ref<SceneObject> kickButton;
    Ref<SceneObject> kickImage;

    void on_first_frame() override;
};

}  // namespace tf
