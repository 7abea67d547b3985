#pragma once
// Interface sounds of the menus (click, bike upgrade, kick), silent while sound is switched off.
#include <memory>

#include "platform/Game.h"

namespace tf {

class AudioSource;

class AudioManager : public Component {
public:
    std::shared_ptr<AudioClip> clickSound, bikeUpgrade, kickSound;
    Ref<AudioSource> soundSource;  // the source on this object, found on the first frame

    void on_first_frame() override;
    void PlayOnClick();
    void PlayOnBikeUpgrade();
    void PlayOnKick();

private:
    void play(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace tf
