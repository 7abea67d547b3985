#include "foundation/SoundsHandler.h"

#include "platform/audio/AudioSource.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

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
    call_later("StopAudio", 1.4f);
}

void SoundsHandler::StopAudio() {
    if (StuntSoundSource) StuntSoundSource->Stop();
}

TF_COMPONENT(SoundsHandler) {
    t.field("StuntSoundSource", &SoundsHandler::StuntSoundSource)
        .field("StuntsAudios", &SoundsHandler::StuntsAudios)
        .op("PlayAudio", &SoundsHandler::PlayAudio)
        .op("StopAudio", &SoundsHandler::StopAudio);
}

}  // namespace tf
