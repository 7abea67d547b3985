#pragma once
// Derives the chosen level from the level button whose highlight is shown and turning.
#include <vector>

#include "platform/Game.h"

namespace tf {

class Rotator;

class SelectedLevelManager : public Component {
public:
    std::vector<Ref<SceneObject>> shineImages;  // by level number
    std::vector<Ref<Rotator>> shineRotator;     // parallel to shineImages
    int SelectedLevel = 0;

    void on_first_frame() override;
};

}  // namespace tf
