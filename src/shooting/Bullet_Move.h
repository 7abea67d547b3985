#pragma once
// One pooled bullet of the rider's guns: flies until it meets an enemy vehicle, a barrel, a crate
// or the road, where it shows its impact effect. Other colliders (the rider's own bike) it passes.
#include "shooting/PooledBullet.h"

namespace tf {

class Bullet_Move : public PooledBullet {
public:
    void on_trigger_enter(Collider& other) override;
    void on_contact(const Contact& contact) override;
    static bool stops_at(const SceneObject& o);
};

}  // namespace tf
