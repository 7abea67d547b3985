#pragma once
// An explosive barrel: five of the rider's bullets fill its bar; then it explodes, leaves the
// targets, raises the one-frame `isDestroyed` pulse and is gone a second later.
#include "platform/Game.h"

namespace tf {

class Image;
class Enemy_detecter;

class Hardals : public Component {
public:
    Ref<Image> healthBar;
    Ref<SceneObject> explosion;
    Ref<Enemy_detecter> enemyDetector;
    bool isDestroyed = false;  // true across exactly one frame boundary after the destruction
    Ref<SceneObject> barral;
    Ref<SceneObject> HB;
    bool check = false;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void Hide_Object();
};

}  // namespace tf
