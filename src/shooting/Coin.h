#pragma once
// A crate: breaks at the first bullet of the rider's, leaves the targets, raises the one-frame
// `isDestroyed` pulse and is gone 3 s later.
#include "platform/Game.h"

namespace tf {

class Enemy_detecter;

class Coin : public Component {
public:
    Ref<SceneObject> explosion;
    Ref<Enemy_detecter> enemyDetector;
    bool isDestroyed = false;  // true across exactly one frame boundary after the destruction
    Ref<SceneObject> create;   // the crate's model
    Ref<SceneObject> glow;
    bool check = false;
    bool health = false;       // hit once: broken

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void Hide_Object();
};

}  // namespace tf
