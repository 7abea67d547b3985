#pragma once
// A tap on a level button that is still locked: a locked button takes the touch but runs nothing,
// so this runs its own actions instead (the career list shows its locked-level panel). An open
// button's tap stays the button's.
#include "platform/Game.h"

namespace tf {

class LockedLevelTap : public Component, public PointerHandler {
public:
    ActionList on_locked;

    void on_pointer_click(const PointerEvent& e) override;
};

}  // namespace tf
