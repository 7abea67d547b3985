#pragma once
// An offer panel's close button appears only after a while, so the offer is seen first.
#include "platform/Game.h"

namespace tf {

// Shows `button` after `seconds` of game time; run as a timed sequence of the panel's component.
// Defined out of line: clang 14 cannot emit an inline coroutine under its undefined-behaviour
// checks ("cannot represent a difference across sections").
Sequence show_after(Ref<SceneObject> button, float seconds);

}  // namespace tf
