#pragma once
// The sound setting both the menu and a level toggle: "sound" 1 means muted. Only 0 and 1 are the
// toggle's own values; anything else stored is left alone.
#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

inline void toggle_sound_setting() {
    int sound = prefs().get_int(keys::sound);
    if (sound == 1) {
        set_audio_paused(false);
        prefs().set_int(keys::sound, 0);
    } else if (sound == 0) {
        set_audio_paused(true);
        prefs().set_int(keys::sound, 1);
    }
}

}  // namespace tf
