#pragma once
// An offer panel's close button appears only after a while, so the offer is seen first.
#include "platform/Game.h"

namespace tf {

// Shows `button` after `seconds` of game time; run as a timed sequence of the panel's component.
inline Sequence show_after(Ref<SceneObject> button, float seconds) {
    co_await wait(seconds);
    if (button) button->set_active(true);
}

}  // namespace tf
