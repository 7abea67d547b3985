/*
 * The three sound operations share one private player and one source, so each new sound replaces
 * the clip of the one before.
 */
#include "foundation/AudioManager.h"

#include "foundation/PrefKeys.h"
#include "platform/Game.h"

namespace tf {

void AudioManager::on_first_frame() { soundSource = object().get_component<AudioSource>(); }

void AudioManager::play(const std::shared_ptr<AudioClip>& clip) {
    // A missing key reads 0 and leaves sound on; any other value mutes, not just the toggle's 1.
    if (prefs().get_int(keys::sound, 0) != 0) return;
    if (!soundSource) return;
    soundSource->clip = clip;
    soundSource->Play();
}

void AudioManager::PlayOnClick() { play(clickSound); }
void AudioManager::PlayOnBikeUpgrade() { play(bikeUpgrade); }
void AudioManager::PlayOnKick() { play(kickSound); }

TF_COMPONENT(AudioManager) {
    TF_FIELD(clickSound);
    TF_FIELD(bikeUpgrade);
    TF_FIELD(kickSound);
    TF_FIELD(soundSource);
    TF_OP(PlayOnClick);
    TF_OP(PlayOnBikeUpgrade);
    TF_OP(PlayOnKick);
}

}  // namespace tf
