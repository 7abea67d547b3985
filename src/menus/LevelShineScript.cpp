/*
 * Shows the unlock offer whenever the list starts, lights the level shines on the first start of a
 * run, and moves the highlight when a level is clicked. The first pass covers levels 0 to
 * mode1Level, and the stunt key decides whether the last of them spins or the one at StuntLevel
 * gets full alpha. Both paths leave shineImgInstance at the image they touched last.
 */
#include "menus/LevelShineScript.h"

#include "flow/Rotator.h"
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void LevelShineScript::on_first_frame() {
    EnableUnlockAllLevels();
    // The offer is started before this test, so later visits still get it and skip just the shine
    // pass.
    if (!once) return;
    once = false;
    log::debug("level list: first shine pass of this run");
    PreferenceStore& p = prefs();
    const bool stunt = p.get_int(keys::StuntMode) == 1;
    const int last = p.get_int(keys::mode1Level);
    const int stunt_level = p.get_int(keys::StuntLevel);
    // With mode1Level at 3, shines 0 to 3 are switched on and, outside stunt mode, only 3 rotates;
    // the size test stops a stored level beyond the list.
    for (int i = 0; i <= last && static_cast<std::size_t>(i) < shineImages.size(); ++i) {
        SceneObject* shine = shineImages[static_cast<std::size_t>(i)].get();
        if (!shine) continue;
        shine->set_active(true);
        if (Rotator* r = shine->get_component<Rotator>()) r->set_enabled(false);
        shineImgInstance = shine->get_component<Image>();
        if (!stunt && i == last) set_shine(*shine, true, 1.0f);
        if (stunt && i == stunt_level && shineImgInstance) shineImgInstance->set_alpha(1.0f);
    }
}

void LevelShineScript::EnableUnlockAllLevels() {
    log::debug("level list: unlock-all-levels offer shown");
    if (unlockAllLevels) unlockAllLevels->set_active(true);
    start_sequence(show_cross_later());
}

// An index outside the list matches no shine, so all of them stop and dim.
void LevelShineScript::OnClickShine(int index) {
    for (std::size_t i = 0; i < shineImages.size(); ++i)
        if (SceneObject* shine = shineImages[i].get())
            set_shine(*shine, static_cast<int>(i) == index, static_cast<int>(i) == index ? 1.0f : dimmed_alpha);
}

void LevelShineScript::set_shine(SceneObject& shine, bool rotating, float alpha) {
    if (Rotator* r = shine.get_component<Rotator>()) r->set_enabled(rotating);
    shineImgInstance = shine.get_component<Image>();
    if (shineImgInstance) shineImgInstance->set_alpha(alpha);
}

// The close button follows a few seconds later, so the offer is seen first.
Sequence LevelShineScript::show_cross_later() {
    co_await wait(cross_delay);
    if (crossBtn) crossBtn->set_active(true);
}

TF_COMPONENT(LevelShineScript) {
    t.field("unlockAllLevels", &LevelShineScript::unlockAllLevels)
        .field("crossBtn", &LevelShineScript::crossBtn)
        .field("shineImages", &LevelShineScript::shineImages)
        .field("shineImgInstance", &LevelShineScript::shineImgInstance)
        .op("EnableUnlockAllLevels", &LevelShineScript::EnableUnlockAllLevels)
        .op("OnClickShine", &LevelShineScript::OnClickShine);
}

}  // namespace tf
