/*
 * Decides how one level button looks by comparing the number in its object's name with the
 * progress key of the current mode. The defaults must be written first, since the comparison reads
 * those keys. Later steps on the first frame override earlier ones: an open look is laid down,
 * then the frontier, offered or locked look replaces parts of it. The frontier button also starts
 * a delayed call that stores a default level unless the player has picked one.
 */
#include "menus/LevelLockUnlock.h"

#include <charconv>

#include "flow/Rotator.h"
#include "foundation/PrefKeys.h"
#include "menus/LevelSelection.h"
#include "platform/Game.h"

namespace tf {

namespace {
void show_part(const Ref<SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}
// Writes only when the key is absent, so progress already made is kept.
void default_if_missing(PreferenceStore& p, const char* key, int value) {
    if (p.has_key(key)) return;
    p.set_int(key, value);
    p.save();
}
}  // namespace

void level_list_defaults() {
    PreferenceStore& p = prefs();
    default_if_missing(p, keys::mode1Level, 2);
    default_if_missing(p, keys::FFFF, 1);
    default_if_missing(p, keys::ShineFirstStuntMode, 1);
    default_if_missing(p, keys::FirstPlay, 1);
    // Repairs values that exist but are too low, which the defaults above leave alone. The classic
    // frontier is the key minus 1, so a minimum of 2 keeps it at level 1 or higher.
    if (p.get_int(keys::mode1Level) <= 1) {
        p.set_int(keys::mode1Level, 2);
        p.save();
    }
    if (p.get_int(keys::StuntLevel) <= 0) {
        p.set_int(keys::StuntLevel, 1);
        p.save();
    }
}

int LevelLockUnlock::level_number_of(const std::string& name) {
    int n = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    // The whole name has to be a number: "12" gives 11, while "", "0", "3a" and a number too large
    // for an int give -1.
    if (name.empty() || ec != std::errc() || ptr != end || n < 1) return -1;
    return n - 1;
}

void LevelLockUnlock::on_first_frame() {
    level_list_defaults();
    SceneObject& o = object();
    levelNumber = level_number_of(o.name);
    if (levelNumber < 0) {
        log::error("level button '{}': the name is not a level number (\"1\", \"2\", ...); its lock display is left "
                   "as the scene sets it",
                   o.path());
        return;
    }
    valid_ = true;
    // The parts are found by their position under the button, so reordering its children in the
    // scene would switch the wrong ones.
    starsImg = o.child(2);
    lockImg = o.child(3);
    rewardVideo = o.child(4);
    shineImg = o.child(0);
    if (shineImg) shineImgInstance = shineImg->get_component<Image>();

    PreferenceStore& p = prefs();
    const bool stunt = p.get_int(keys::StuntMode) == 1;
    const int frontier_key = stunt ? p.get_int(keys::StuntLevel) : p.get_int(keys::mode1Level);
    if (levelNumber <= frontier_key) {
        show_part(starsImg, true);
        show_part(shineImg, true);
        set_shine(false, stunt ? stunt_still_alpha : classic_still_alpha);
        if (!stunt) log::debug("level button {}: open", levelNumber);
    }
    // The stunt key holds the frontier itself, the classic key one more. Classic key 2 gives
    // frontier 1 and offered level 2, with 3 and up locked; stunt key 1 gives the same split.
    const int frontier = stunt ? frontier_key : frontier_key - 1;
    const int offered = frontier + 1;
    if (levelNumber == frontier) {
        show_part(lockImg, false);
        show_part(rewardVideo, false);
        highlight();
    }
    // In classic mode the offered button also passed the open test above, so its stars are hidden
    // again here.
    if (levelNumber == offered) {
        show_part(lockImg, false);
        show_part(starsImg, false);
        show_part(rewardVideo, true);
    } else if (frontier_key < levelNumber) {
        show_part(lockImg, true);
        show_part(starsImg, false);
    }
}

void LevelLockUnlock::highlight() {
    show_part(shineImg, true);
    call_later("SetNow", set_now_delay);
    // Replaces the still, faint shine that the open look has just set.
    set_shine(true, 1.0f);
}

void LevelLockUnlock::set_shine(bool rotating, float alpha) {
    if (!shineImg) return;
    if (Rotator* r = shineImg->get_component<Rotator>()) r->set_enabled(rotating);
    if (shineImgInstance) shineImgInstance->set_alpha(alpha);
}

void LevelLockUnlock::OnPointerEnterEvent(bool on) { show_part(shineImg, on); }

void LevelLockUnlock::SetNow() {
    PreferenceStore& p = prefs();
    // A level the player picked in the first moments of the visit is what "select" must start.
    const LevelSelection* list = engine().find_first<LevelSelection>(true);
    const bool chosen = list && list->chosen_on_this_visit();
    // The very first visit defaults to level 0; moving the flag to 2 makes later calls use the
    // frontier level. The flag moves on even if the player has already chosen, but that choice is
    // kept.
    if (p.get_int(keys::FirstPlay) == 1) {
        if (!chosen) p.set_int(keys::SelectedLevel, 0);
        p.set_int(keys::FirstPlay, 2);
        p.save();
    } else if (!chosen && valid_) {
        p.set_int(keys::SelectedLevel, levelNumber);
    }
}

TF_COMPONENT(LevelLockUnlock) {
    t.field("levelNumber", &LevelLockUnlock::levelNumber)
        .field("shineImg", &LevelLockUnlock::shineImg)
        .field("starsImg", &LevelLockUnlock::starsImg)
        .field("lockImg", &LevelLockUnlock::lockImg)
        .field("rewardVideo", &LevelLockUnlock::rewardVideo)
        .field("shineImgInstance", &LevelLockUnlock::shineImgInstance)
        .op("OnPointerEnterEvent", &LevelLockUnlock::OnPointerEnterEvent)
        .op("SetNow", &LevelLockUnlock::SetNow);
}

}  // namespace tf
