/*
 * Shows its object still and at alpha 0.3 when the check shared with Shine_First finds the current
 * mode's flag at 1. It schedules no write itself; SetIt is there to be called from elsewhere.
 */
#include "menus/Shine_2nd.h"

#include "foundation/PrefKeys.h"
#include "menus/Shine_First.h"
#include "platform/Game.h"

namespace tf {

void Shine_2nd::on_first_frame() {
    if (first_time_shine_due(shineFirstClassicMode, shineFirstStuntMode))
        shineImage = show_shine(*this, false, dimmed_alpha);
}

void Shine_2nd::SetIt() {
    // The check passes on 1 alone, so 2 ends the classic shine.
    prefs().set_int(keys::FFFF, 2);
    prefs().save();
}

TF_COMPONENT(Shine_2nd) {
    t.field("shineImage", &Shine_2nd::shineImage)
        .field("shineFirstClassicMode", &Shine_2nd::shineFirstClassicMode)
        .field("shineFirstStuntMode", &Shine_2nd::shineFirstStuntMode)
        .op("SetIt", &Shine_2nd::SetIt);
}

}  // namespace tf
