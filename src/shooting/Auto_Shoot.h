#pragma once
// One gun of the rider's bike: fires pooled bullets by itself while the target detector sees a
// target (or while "q" is held), spins its barrel, shows its flash and switches its sound on.
#include "platform/Game.h"
#include "shooting/Enemy_detecter.h"
#include "shooting/GunPool.h"

namespace tf {

class Auto_Shoot : public GunPool {
public:
    Ref<Enemy_detecter> enemyDetecter;
    Ref<AudioSource> shellFx;  // the gun's firing sound: the audio source on its own object

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace tf
