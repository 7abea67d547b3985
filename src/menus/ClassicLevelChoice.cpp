#include "menus/ClassicLevelChoice.h"

#include "foundation/PrefKeys.h"

namespace tf {

// Saved at once: the shooting scene reads it after the load, and a choice lost to a crash would
// start another level than the one the player picked.
void ClassicLevelChoice::selectedLevel(int val) {
    if (val < 0) return;
    prefs().set_int(keys::level, val);
    prefs().save();
    log::debug("classic list: level {} chosen", val);
}

TF_COMPONENT(ClassicLevelChoice) { t.op("selectedLevel", &ClassicLevelChoice::selectedLevel); }

}  // namespace tf
