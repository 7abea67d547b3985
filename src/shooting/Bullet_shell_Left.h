#pragma once
// The spent shell thrown towards -X.
#include "shooting/SpentShell.h"

namespace tf {

class Bullet_shell_Left : public SpentShell {
public:
    Bullet_shell_Left() : SpentShell(-1.0f) {}
};

}  // namespace tf
