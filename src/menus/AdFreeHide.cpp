/*
 * Compares the stored flag with the target's own active state and switches the target only when
 * they differ.
 */
#include "menus/AdFreeHide.h"

#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void AdFreeHide::apply() {
    if (!target) return;
    const bool show = prefs().get_int(keys::removeads) == 0;
    if (target->active_self() != show) target->set_active(show);
}

TF_COMPONENT(AdFreeHide) { t.field("target", &AdFreeHide::target); }

}  // namespace tf
