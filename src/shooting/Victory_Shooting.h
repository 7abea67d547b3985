#pragma once
// The armed character of the victory stage: while its animation is in a "gunplay" state it fires
// a bullet copy every `fireRate` seconds of game time, with the muzzle flash shown.
#include "platform/Game.h"

namespace tf {

class Animator;

class Victory_Shooting : public Component {
public:
    Ref<Animator> victoryMan;
    float fireRate = 0.2f;
    double nextFire = 0.0;
    Ref<SceneObject> cBullet;  // template
    Ref<SceneObject> instentiatePoint;
    Ref<SceneObject> muzzelFlash;

    void on_frame() override;
};

}  // namespace tf
