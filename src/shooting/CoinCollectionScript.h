#pragma once
// A collectible coin: spins in place, is pulled towards the rider within 8 units, and adds its
// reward to the wallet when the rider touches it. Its `instance` is never assigned.
#include "platform/Game.h"

namespace tf {

class AudioSource;

class CoinCollectionScript : public Component {
public:
    TF_STATIC(CoinCollectionScript, Ref<CoinCollectionScript>, instance);

    Ref<SceneObject> collisionEffect;  // template of the pick-up effect
    float coinCollectSpeed = 1.0f;     // pull per frame at 60 frames per second
    bool collect = false;              // set on the first frame: the coin can still be collected
    float coinRotateSpeed = 5.0f;      // degrees per frame
    int RewardOnCoinCollection = 1;
    bool magnit_stop = true;           // the pull towards the rider is on
    bool isPositionSaved = false;
    Ref<AudioSource> CoinCollectSound;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;

    static constexpr float kMagnetRange = 8.0f;
};

}  // namespace tf
