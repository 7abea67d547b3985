#pragma once
// An enemy vehicle's gun: armed `gunActiveWait` seconds after its first frame, then fires pooled
// bullets at the rider while the vehicle's rider detector sees the rider.
#include "shooting/GunPool.h"
#include "shooting/Player_detecter.h"

namespace tf {

class Auto_shoot_enemy : public GunPool {
public:
    Ref<Player_detecter> playerDetector;
    bool gunsActive = false;
    int gunActiveWait = 0;

    void on_first_frame() override;
    void on_frame() override;
    void GunsActivate();
};

}  // namespace tf
