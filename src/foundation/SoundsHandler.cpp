#include "foundation/SoundsHandler.h"

#include "platform/Game.h"

namespace tf {

void SoundsHandler::on_create() {
    // "When none": a handler left over from an unloaded scene no longer exists and is replaced.
    // Only the registered handler listens, and only for as long as it exists.
    if (instance) return;
    instance = this;
    MotorbikeController::high_in_the_air.subscribe(*this, &SoundsHandler::PlayAudio);
}

void SoundsHandler::PlayAudio() {
    if (StuntsAudios.empty() || !StuntSoundSource) return;
    int i = game_time().random_range(0, static_cast<int>(StuntsAudios.size()));
    StuntSoundSource->clip = StuntsAudios[static_cast<std::size_t>(i)];
    StuntSoundSource->Play();
    call_later(&SoundsHandler::StopAudio, 1.4f);
}

void SoundsHandler::StopAudio() {
    if (StuntSoundSource) StuntSoundSource->Stop();
}

TF_COMPONENT(SoundsHandler) {
    TF_FIELD(StuntSoundSource);
    TF_FIELD(StuntsAudios);
    TF_OP(PlayAudio);
    TF_OP(StopAudio);
}

}  // namespace tf
