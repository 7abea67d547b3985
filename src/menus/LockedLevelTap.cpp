/*
 * Forwards a click to on_locked when the object's own button exists and is not interactable;
 * otherwise does nothing.
 */
#include "menus/LockedLevelTap.h"

#include "platform/Game.h"

namespace tf {

void LockedLevelTap::on_pointer_click(const PointerEvent&) {
    const Button* b = object().get_component<Button>();
    if (b && !b->interactable) on_locked.invoke();
}

TF_COMPONENT(LockedLevelTap) { TF_FIELD(on_locked); }

}  // namespace tf
