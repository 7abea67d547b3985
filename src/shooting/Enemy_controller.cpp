#include "shooting/Enemy_controller.h"

#include "platform/Game.h"
#include "shooting/Enemy_detecter.h"
#include "shooting/Shown.h"
#include "shooting/Player_detecter.h"

namespace tf {

namespace {
// Added to the bar's fill per bullet, so about twenty hits fill an empty bar.
constexpr float kVehicleHitDamage = 0.05f;
constexpr float kWheelRates[4] = {-850.0f, 850.0f, -850.0f, 850.0f};  // degrees per second
constexpr float kEnemyBikeSpeed = -80.0f;
}  // namespace

void Enemy_controller::on_first_frame() {
    check = false;
    destroy = false;
    set_shown(wheelPartical, true);
    rb = object().get_component<RigidBody>();
    SceneObject* container = object().parent();
    // The icon is found by its index under the parent, so reordering the children there would hide
    // the wrong object.
    EnemymapIcon = container ? container->child(1) : nullptr;
}

void Enemy_controller::on_frame() {
    if (is_bike()) {
        if (RiderAnimation* a = bikeAnimation.get())
            if (MotorbikeController* b = a->bikeController.get()) b->speed = kEnemyBikeSpeed;
    } else {
        const float dt = game_time().dt;
        // Bounded by both the rate table and the list, so a vehicle with fewer or more than four
        // wheels is handled.
        for (std::size_t i = 0; i < 4 && i < wheel.size(); ++i)
            if (SceneObject* w = wheel[i].get()) w->rotate({0.0f, kWheelRates[i] * dt, 0.0f});
    }
    Image* b = bar.get();
    if (!b || b->fill() != 1.0f) return;
    // Cleared before the `check` test: the pulse lasts exactly from the destruction frame to the
    // next update, whatever order the poll runs in.
    destroy = false;
    // Placed ahead of the `check` test so that the explosion keeps following the wreck as it
    // flies.
    if (SceneObject* x = explosion.get()) x->set_position(object().position());
    if (check) return;
    destruction();
}

void Enemy_controller::destruction() {
    if (is_bike()) {
        for (const Ref<SceneObject>& w : bikeWheel) set_shown(w, false);
        if (RiderAnimation* a = bikeAnimation.get()) a->DeadPose();
    }
    destroy = true;
    set_shown(Guns, false);
    set_shown(EnemymapIcon, false);
    log::info("explod");
    for (const Ref<SceneObject>& w : wheel) set_shown(w, false);
    if (Player_detecter* d = playerDetector.get()) d->fire = false;
    if (Enemy_detecter* d = enemyDetector.get()) d->fire = false;
    set_shown(explosion, true);
    release_wreck();
    if (RigidBody* body = rb.get()) {
        body->add_force({0.0f, 1800000.0f, 0.0f}, ForceMode::force);
        body->add_force({1000000.0f, 0.0f, 0.0f}, ForceMode::force);
        body->add_torque({1500000.0f, 0.0f, 0.0f}, ForceMode::force);
    }
    check = true;
    call_later("Hide_Object", 3.0f);
    set_shown(wheelPartical, false);
    object().tag = "Untagged";
    SetLayerRecursively(object().parent(), kWreckLayer);
    // A wreck looks for nobody: its guns are hidden, and on the wrecks' layer its 30 m volume meets
    // only what it never acts on (the ground, shells, wrecks, the rider's bullets), though each
    // step tested it against every shell near it and swept every bullet through it.
    if (Player_detecter* d = playerDetector.get())
        if (auto* volume = d->object().get_component<Collider>()) volume->set_enabled(false);
}

// A driving vehicle's body is kinematic, carried along its path; the forces below would not move
// it. The wreck leaves its path and falls to the physics, so that it is flung.
void Enemy_controller::release_wreck() {
    RigidBody* body = rb.get();
    // A body the physics already moves needs no release, and its path follower is left as it is.
    if (!body || !body->kinematic()) return;
    if (SceneObject* carrier = pathCarrier.get())
        if (auto* follower = carrier->get_component<PathFollower>()) follower->set_enabled(false);
    body->set_kinematic(false);
}

void Enemy_controller::on_trigger_enter(Collider& other) {
    if (other.object().tag != "bullet") return;
    // Only the fill changes here; the destruction waits for on_frame to see a full bar.
    if (Image* b = bar.get()) b->set_fill(b->fill() + kVehicleHitDamage);
}

void Enemy_controller::Hide_Object() {
    object().set_active(false);
    // The carrier is hidden separately through its own reference.
    set_shown(pathCarrier, false);
}

void Enemy_controller::Time_Reset() {
    log::info("time reset");
    game_time().set_time_scale(1.0f);
}

void Enemy_controller::SetLayerRecursively(SceneObject* obj, int newLayer) {
    if (!obj) return;
    obj->set_layer(newLayer);
    for (const auto& child : obj->children()) SetLayerRecursively(child.get(), newLayer);
}

TF_COMPONENT(Enemy_controller) {
    t.field("bar", &Enemy_controller::bar)
        .field("playerDetector", &Enemy_controller::playerDetector)
        .field("enemyDetector", &Enemy_controller::enemyDetector)
        .field("explosion", &Enemy_controller::explosion)
        .field("rb", &Enemy_controller::rb)
        .field("Guns", &Enemy_controller::Guns)
        .field("check", &Enemy_controller::check)
        .field("wheel", &Enemy_controller::wheel)
        .field("bikeWheel", &Enemy_controller::bikeWheel)
        .field("wheelPartical", &Enemy_controller::wheelPartical)
        .field("pathCarrier", &Enemy_controller::pathCarrier)
        .field("bikeAnimation", &Enemy_controller::bikeAnimation)
        .field("EnemymapIcon", &Enemy_controller::EnemymapIcon)
        .field("destroy", &Enemy_controller::destroy)
        .op("Hide_Object", &Enemy_controller::Hide_Object)
        .op("Time_Reset", &Enemy_controller::Time_Reset);
}

}  // namespace tf
