#pragma once
// One pooled bullet of an enemy's gun: passes through enemy vehicles and anything not tagged
// "Street" or "Player"; at the road or the rider it shows its impact effect.
#include "shooting/PooledBullet.h"

namespace tf {

class Bullet_move_enemy : public PooledBullet {
public:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace tf
