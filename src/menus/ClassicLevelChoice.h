#pragma once
// The classic list's choice of a shooting level: the level a button names is the one the shooting
// scene plays next. The list's own components draw its locks and shines.
#include "platform/Game.h"

namespace tf {

class ClassicLevelChoice : public Component {
public:
    void selectedLevel(int val);
};

}  // namespace tf
