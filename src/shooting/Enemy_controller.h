#pragma once
// One enemy vehicle (a car, or an enemy motorbike named "BikeEnemy"): 20 of the rider's bullets
// fill its health bar; with a full bar it stops shooting, explodes, is flung, leaves the targets
// (untagged, layer 8), raises the one-frame `destroy` pulse and is hidden 3 s later.
#include <vector>

#include "platform/Game.h"

namespace tf {

class Image;
class RigidBody;
class RiderAnimation;
class Player_detecter;
class Enemy_detecter;

class Enemy_controller : public Component {
public:
    Ref<Image> bar;
    Ref<Player_detecter> playerDetector;
    Ref<Enemy_detecter> enemyDetector;
    Ref<SceneObject> explosion;
    Ref<RigidBody> rb;
    Ref<SceneObject> Guns;
    bool check = false;
    std::vector<Ref<SceneObject>> wheel;
    std::vector<Ref<SceneObject>> bikeWheel;
    Ref<SceneObject> wheelPartical;
    Ref<SceneObject> pathCarrier;
    Ref<RiderAnimation> bikeAnimation;
    Ref<SceneObject> EnemymapIcon;
    bool destroy = false;  // true across exactly one frame boundary after the destruction

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;

    void Hide_Object();
    void Time_Reset();
    static void SetLayerRecursively(SceneObject* obj, int newLayer);

    static constexpr int kWreckLayer = 8;

private:
    bool is_bike() const { return object().name == "BikeEnemy"; }
    void destruction();
    void release_wreck();
};

}  // namespace tf
