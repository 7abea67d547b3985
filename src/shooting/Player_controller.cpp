/*
 * Runs the rider's damage and death from the fill of the health bar, which counts damage upwards.
 * Bullet hits add to the fill in the trigger handler, and the frame poll reads it back, lighting
 * the fire and then starting the death. `check` latches the death so that it runs once, although
 * the bar stays full. The trigger handler also raises the reach and finish flags, which nothing
 * here lowers after the first frame.
 */
#include "shooting/Player_controller.h"

#include <algorithm>

#include "platform/Game.h"
#include "shooting/Enemy_detecter.h"
#include "shooting/Shown.h"
#include "shooting/Game_controller.h"

namespace tf {

namespace {
constexpr float kFireFrom = 0.7f;
constexpr float kDeadOverlay = 150.0f;
bool in_stunt_scene() { return engine().active_scene_name() == "Stunt mod"; }
}  // namespace

void Player_controller::on_create() {
    // The first controller created keeps the slot; a later one does not replace it while that
    // reference still holds.
    if (!Instance) Instance = this;
}

void Player_controller::on_first_frame() {
    if (auto* bike = object().get_component<MotorbikeController>())
        bike->SetControlMode(engine().dev_environment ? 1 : 2);
    reachBool = reachBool2 = reachBool3 = crossFinishLine = false;
    rb = object().get_component<RigidBody>();
}

// The overlay's colour channels are 0..1: the large alphas a hit or the death write stand for
// "fully opaque".
void Player_controller::set_overlay_alpha(float a) {
    if (Image* img = hitEffect.get()) img->set_alpha(std::clamp(a, 0.0f, 1.0f));
}

void Player_controller::on_frame() {
    Image* bar = healthBar.get();
    if (!bar) return;
    const float fill = bar->fill();
    if (fill >= kFireFrom) set_shown(bikeFire, true);
    if (fill != 1.0f) return;
    // Repeated on every full-bar frame, because a Hide_Blood_vfx still pending from the last hit
    // would otherwise leave the overlay clear after the death.
    set_overlay_alpha(kDeadOverlay);
    // Cleared at every full-bar frame before the `check` test, so the flag lasts exactly from
    // the death frame to the next one.
    wasted = false;
    if (check) return;
    death();
}

void Player_controller::death() {
    Game_controller* gc = Game_controller::instance.get();
    const bool stunt = in_stunt_scene();
    if (stunt && gc) set_shown(gc->gamePlayManue, false);
    if (RiderAnimation* a = bikeAnimation.get()) a->DeadPose();
    set_shown(guns, false);
    wasted = true;
    if (Enemy_detecter* d = enemyDetector.get()) d->fire = false;
    if (RigidBody* b = rb.get()) {
        b->add_force({0.0f, 500000.0f, 0.0f}, ForceMode::force);
        b->add_torque({1500000.0f, 1500000.0f, 0.0f}, ForceMode::force);
    }
    // Without this latch the next full-bar frame would run the death again and add the throwing
    // forces once more.
    check = true;
    // Dropping the tag makes on_trigger_enter return early, so a dead rider takes no further hits
    // and can no longer reach the finish. Handlers elsewhere that test for "Player" stop matching
    // too.
    object().tag = "Untagged";
    game_time().set_time_scale(0.3f);
    if (stunt && gc) set_shown(gc->failManue, true);
}

void Player_controller::on_trigger_enter(Collider& other) {
    if (object().tag != "Player") return;
    const std::string& tag = other.object().tag;
    if (tag == "reach") reachBool = true;
    if (tag == "reach2") reachBool2 = true;
    if (tag == "reach3") reachBool3 = true;
    if (tag == "finish") crossFinishLine = true;
    if (tag == "enemybulet") {
        // Damage is a share of the bar: from an empty bar with `playerDamage` 0.25, the third hit
        // gives 0.75 and lights the fire, and the fourth gives 1 and kills.
        if (Image* bar = healthBar.get()) bar->set_fill(bar->fill() + playerDamage);
        // At 60 frames per second this is 300 / 60 = 5, which the clamp turns into 1; only frames
        // shorter than 1/300 second give a partly transparent overlay.
        set_overlay_alpha(300.0f * game_time().dt);
        call_later("Hide_Blood_vfx", 0.5f);
    }
}

void Player_controller::Hide_Blood_vfx() { set_overlay_alpha(0.0f); }

void Player_controller::slow_down_Bike_speed() {
    // A kinematic body ignores forces, so physics no longer drives the bike.
    if (RigidBody* b = rb.get()) b->set_kinematic(true);
    if (auto* bike = object().root()->get_component<MotorbikeController>()) {
        if (AudioSource* a = bike->motorHigh.get()) a->set_enabled(false);
        if (AudioSource* a = bike->motorIdle.get()) a->set_enabled(false);
    }
}

TF_COMPONENT(Player_controller) {
    t.field("reachBool", &Player_controller::reachBool)
        .field("reachBool2", &Player_controller::reachBool2)
        .field("reachBool3", &Player_controller::reachBool3)
        .field("crossFinishLine", &Player_controller::crossFinishLine)
        .field("wasted", &Player_controller::wasted)
        .field("check", &Player_controller::check)
        .field("healthBar", &Player_controller::healthBar)
        .field("hitEffect", &Player_controller::hitEffect)
        .field("bikeFire", &Player_controller::bikeFire)
        .field("guns", &Player_controller::guns)
        .field("bikeAnimation", &Player_controller::bikeAnimation)
        .field("enemyDetector", &Player_controller::enemyDetector)
        .field("playerDamage", &Player_controller::playerDamage)
        .field("player", &Player_controller::player)
        .field("rb", &Player_controller::rb)
        .op("Hide_Blood_vfx", &Player_controller::Hide_Blood_vfx)
        .op("slow_down_Bike_speed", &Player_controller::slow_down_Bike_speed);
}

}  // namespace tf
