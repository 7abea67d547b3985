#pragma once
// The level descriptors of a list's configuration, one record per shooting and per stunt level.
// Nothing in the game reads them; they are scene data kept for the levels' set-up.
#include <vector>

#include "menus/Levels.h"
#include "menus/StuntModeLevels.h"
#include "platform/Game.h"

namespace tf {

class LevelManager : public Component {
public:
    std::vector<Levels> levels;
    std::vector<StuntModeLevels> stuntModeLevels;
};

}  // namespace tf
