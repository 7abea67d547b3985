#pragma once
// The stunt exclamation played while the bike is high in the air. The registered handler plays one
// whenever the bike kit says a bike is high in the air; every exclamation is cut after 1.4 s.
#include <memory>
#include <vector>

#include "platform/Game.h"

namespace tf {

class AudioSource;

class SoundsHandler : public Component {
public:
    TF_STATIC(SoundsHandler, Ref<SoundsHandler>, instance);

    Ref<AudioSource> StuntSoundSource;
    std::vector<std::shared_ptr<AudioClip>> StuntsAudios;

    void on_create() override;
    void PlayAudio();
    void StopAudio();
};

}  // namespace tf
