/*
 * Pauses audio globally and exempts this object's source if it has one; deactivation leaves the
 * pause set.
 */
#include "foundation/WinMusicHandler.h"

#include "platform/Game.h"

namespace tf {

void WinMusicHandler::on_activate() {
    set_audio_paused(true);
    if (AudioSource* s = object().get_component<AudioSource>()) s->ignore_pause = true;
}

TF_COMPONENT(WinMusicHandler) {}

}  // namespace tf
