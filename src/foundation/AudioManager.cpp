#include "foundation/AudioManager.h"

#include "foundation/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace tf {

void AudioManager::on_first_frame() { soundSource = object().get_component<AudioSource>(); }

void AudioManager::play(const std::shared_ptr<AudioClip>& clip) {
    if (prefs().get_int(keys::sound, 0) != 0) return;
    if (!soundSource) return;
    soundSource->clip = clip;
    soundSource->Play();
}

void AudioManager::PlayOnClick() { play(clickSound); }
void AudioManager::PlayOnBikeUpgrade() { play(bikeUpgrade); }
void AudioManager::PlayOnKick() { play(kickSound); }

TF_COMPONENT(AudioManager) {
    t.field("clickSound", &AudioManager::clickSound)
        .field("bikeUpgrade", &AudioManager::bikeUpgrade)
        .field("kickSound", &AudioManager::kickSound)
        .field("soundSource", &AudioManager::soundSource)
        .op("PlayOnClick", &AudioManager::PlayOnClick)
        .op("PlayOnBikeUpgrade", &AudioManager::PlayOnBikeUpgrade)
        .op("PlayOnKick", &AudioManager::PlayOnKick);
}

}  // namespace tf
