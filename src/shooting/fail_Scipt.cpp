/*
 * Responds only when the collider's own object, not its root, is tagged "Player"; it swaps the two
 * panels, then sets the time scale to 0.
 */
#include "shooting/fail_Scipt.h"

#include "platform/Game.h"
#include "shooting/Shown.h"

namespace tf {

void fail_Scipt::on_trigger_enter(Collider& other) {
    if (other.object().tag != "Player") return;
    set_shown(panel_fail, true);
    set_shown(gameplay, false);
    log::info("Fail colider");
    game_time().set_time_scale(0.0f);
}

TF_COMPONENT(fail_Scipt) { t.field("panel_fail", &fail_Scipt::panel_fail).field("gameplay", &fail_Scipt::gameplay); }

}  // namespace tf
