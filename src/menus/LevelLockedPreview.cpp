/*
 * Pointer enter and leave both go through one helper that switches the object's second child on or
 * off; without that child nothing happens.
 */
#include "menus/LevelLockedPreview.h"

#include "platform/Game.h"

namespace tf {

void LevelLockedPreview::on_pointer_enter(const PointerEvent&) { show_preview(true); }
void LevelLockedPreview::on_pointer_leave(const PointerEvent&) { show_preview(false); }

void LevelLockedPreview::show_preview(bool on) {
    if (SceneObject* preview = object().child(1)) preview->set_active(on);
}

TF_COMPONENT(LevelLockedPreview) {}

}  // namespace tf
