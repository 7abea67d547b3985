/*
 * Waits, then activates the button if its reference still holds.
 */
#include "menus/ShowAfter.h"

namespace tf {

Sequence show_after(Ref<SceneObject> button, float seconds) {
    co_await wait(seconds);
    if (button) button->set_active(true);
}

}  // namespace tf
