#pragma once
// The spent shell thrown towards +X.
#include "shooting/SpentShell.h"

namespace tf {

class Shell : public SpentShell {
public:
    Shell() : SpentShell(1.0f) {}
};

}  // namespace tf
