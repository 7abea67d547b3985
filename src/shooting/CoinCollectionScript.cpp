/*
 * Spins a coin, draws it to the rider when the magnet flag is on, and credits it when the rider
 * touches it. The pull in on_frame only moves the coin; the reward, sound, label and removal
 * happen in on_trigger_enter, where `collect` admits a single pickup.
 */
#include "shooting/CoinCollectionScript.h"

#include <string>

#include "foundation/PrefKeys.h"
#include "platform/Game.h"
#include "shooting/CoinWallet.h"
#include "shooting/Game_controller.h"
#include "shooting/PooledBullet.h"

namespace tf {

void CoinCollectionScript::on_first_frame() { collect = true; }

void CoinCollectionScript::on_frame() {
    object().rotate({0.0f, 0.0f, coinRotateSpeed});
    if (!magnit_stop) return;
    Game_controller* gc = Game_controller::instance.get();
    SceneObject* rider = gc ? gc->Player.get() : nullptr;
    if (!rider) return;
    const glm::vec3 here = object().position();
    const glm::vec3 there = rider->position();
    const float d = glm::distance(here, there);
    // Written as a negated less-than so that a NaN distance is also turned away.
    if (!(d < kMagnetRange)) return;
    // Saves the coin's place once, on first coming into range, before the pull moves it.
    if (!isPositionSaved) {
        if (BikeCamera* cam = BikeCamera::instance()) cam->spawnPoint = here;
        isPositionSaved = true;
    }
    // Scaled by the frame's game time like the bullets: a paused game leaves the coin still.
    const float step = coinCollectSpeed * PooledBullet::frame_factor();
    // A step that reaches the rider lands exactly on it instead of overshooting, and d == 0 avoids
    // dividing by zero. With d = 4 and step = 1 the coin covers a quarter of the gap.
    object().set_position(d <= step || d == 0.0f ? there : here + (there - here) * (step / d));
}

void CoinCollectionScript::on_trigger_enter(Collider& other) {
    if (other.object().tag != "Player") return;
    if (!collect) return;
    // Cleared before anything else: whatever fails below, the coin is never credited twice.
    collect = false;
    const glm::vec3 here = object().position();
    if (auto* bike = other.object().get_component<MotorbikeController>()) bike->lastPosition = here;
    if (AudioSource* s = CoinCollectSound.get()) s->Play();
    PreferenceStore& p = prefs();
    // add_coins stops at the 32-bit limit: 2147483640 plus 10 is stored as 2147483647.
    p.set_int(keys::TotalCoins, add_coins(p.get_int(keys::TotalCoins), RewardOnCoinCollection));
    p.save();
    // The level's coin label may be absent.
    if (Game_controller* gc = Game_controller::instance.get())
        if (Text* label = gc->TotalCoins.get()) label->text = std::to_string(p.get_int(keys::TotalCoins, 0));
    engine().destroy(&object());
    if (SceneObject* tpl = collisionEffect.get())
        engine().destroy(engine().instantiate(*tpl, here, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 2.0f);
}

TF_COMPONENT(CoinCollectionScript) {
    t.field("collisionEffect", &CoinCollectionScript::collisionEffect)
        .field("coinCollectSpeed", &CoinCollectionScript::coinCollectSpeed)
        .field("collect", &CoinCollectionScript::collect)
        .field("coinRotateSpeed", &CoinCollectionScript::coinRotateSpeed)
        .field("RewardOnCoinCollection", &CoinCollectionScript::RewardOnCoinCollection)
        .field("magnit_stop", &CoinCollectionScript::magnit_stop)
        .field("isPositionSaved", &CoinCollectionScript::isPositionSaved)
        .field("CoinCollectSound", &CoinCollectionScript::CoinCollectSound);
}

}  // namespace tf
