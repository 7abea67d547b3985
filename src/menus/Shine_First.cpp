/*
 * Decides whether a first-time shine is due, shows it, and later records it as seen. The two free
 * functions also serve Shine_2nd, so both shines follow the same flags.
 */
#include "menus/Shine_First.h"

#include "flow/Rotator.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

// Both flags are copied out whatever the mode, but the current mode's flag alone decides. It must
// be exactly 1: an unset flag reads as 0 and shows nothing, and 2 means already seen.
bool first_time_shine_due(int& classic_flag, int& stunt_flag) {
    PreferenceStore& p = prefs();
    classic_flag = p.get_int(keys::FFFF);
    stunt_flag = p.get_int(keys::ShineFirstStuntMode);
    const bool stunt = p.get_int(keys::StuntMode) == 1;
    return stunt ? stunt_flag == 1 : classic_flag == 1;
}

Image* show_shine(Component& shine, bool rotating, float alpha) {
    SceneObject& o = shine.object();
    o.set_active(true);
    if (Rotator* r = o.get_component<Rotator>()) r->set_enabled(rotating);
    Image* image = o.get_component<Image>();
    if (image) image->set_alpha(alpha);
    return image;
}

void Shine_First::on_first_frame() {
    if (!first_time_shine_due(shineFirstClassicMode, shineFirstStuntMode)) return;
    shineImage = show_shine(*this, true, 1.0f);
    // The delay keeps the flag at 1 for now, so Shine_2nd still finds it due on this entry
    // whichever of the two runs first.
    call_later("SetIt", seen_after);
}

void Shine_First::SetIt() {
    PreferenceStore& p = prefs();
    // The mode is read again here, at the time of the call, to pick the flag.
    p.set_int(p.get_int(keys::StuntMode) == 1 ? keys::ShineFirstStuntMode : keys::FFFF, 2);
    p.save();
}

void Shine_First::SetItStuntode() { SetIt(); }

TF_COMPONENT(Shine_First) {
    t.field("shineImage", &Shine_First::shineImage)
        .field("shineFirstClassicMode", &Shine_First::shineFirstClassicMode)
        .field("shineFirstStuntMode", &Shine_First::shineFirstStuntMode)
        .op("SetIt", &Shine_First::SetIt)
        .op("SetItStuntode", &Shine_First::SetItStuntode);
}

}  // namespace tf
