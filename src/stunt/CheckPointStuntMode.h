#pragma once
// A checkpoint of a stunt track: reached once by the rider, it records itself with the rider's
// checkpoint holder, plays its sound, starts spinning, buzzes the phone and shows its collected
// material. `RespawnBike` (any checkpoint serves) puts the bike back at the last one reached.
#include <memory>

#include "platform/Game.h"

namespace tf {

class AudioSource;
class Material;

class CheckPointStuntMode : public Component {
public:
    Ref<AudioSource> CheckPointSound;
    std::shared_ptr<Material> CheckPointCollected;

    void on_trigger_enter(Collider& other) override;
    void RespawnBike();

    // What RespawnBike does; it reads only process-wide state, so it needs no checkpoint.
    static void respawn_at_last_checkpoint();
};

}  // namespace tf
