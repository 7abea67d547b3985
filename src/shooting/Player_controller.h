#pragma once
// The rider: keeps the damage on a bar, flashes the hit overlay at every enemy bullet, shows the
// fire effect from 70 % damage on, runs the death sequence once when the bar is full, and raises
// the marker flags when the bike rides through the wave markers and the finish line.
#include "platform/Game.h"

namespace tf {

class Image;
class RiderAnimation;
class RigidBody;
class Enemy_detecter;

class Player_controller : public Component {
public:
    TF_STATIC(Player_controller, Ref<Player_controller>, Instance);

    bool reachBool = false;
    bool reachBool2 = false;
    bool reachBool3 = false;
    bool crossFinishLine = false;
    bool wasted = false;  // true across exactly one frame boundary after the death
    bool check = false;   // the death sequence has run
    Ref<Image> healthBar;
    Ref<Image> hitEffect;
    Ref<SceneObject> bikeFire;
    Ref<SceneObject> guns;
    Ref<RiderAnimation> bikeAnimation;
    Ref<Enemy_detecter> enemyDetector;
    float playerDamage = 0.0f;
    Ref<SceneObject> player;
    Ref<RigidBody> rb;

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;

    void Hide_Blood_vfx();
    void slow_down_Bike_speed();

private:
    void set_overlay_alpha(float a);
    void death();
};

}  // namespace tf
