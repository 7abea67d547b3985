/*
 * Entry hands the bike from its `MotorbikeController` to its `PathFollower` and starts the `ride`
 * sequence, which hands it back. `riding_` marks the time between, and `end_ride` uses it to cut
 * short only a ride in progress. Both ways out must restore the same things: camera off, follower
 * off and without a path, controller on.
 */
#include "stunt/SplineTrigger.h"

#include "platform/Game.h"

namespace tf {

namespace {
constexpr float kRailSpeed = 20.0f;  // km/h; a slower bike would stall on the rail
}

void SplineTrigger::on_first_frame() {
    // The tag search runs only when no bike was assigned beforehand.
    if (!Bike) Bike = engine().find_object_with_tag("Player");
    AssigningPlayer();
}

void SplineTrigger::AssigningPlayer() {
    SceneObject* bike = Bike.get();
    bikeControl = bike ? bike->get_component<MotorbikeController>() : nullptr;
}

void SplineTrigger::on_frame() {
    SceneObject* cam = Cam.get();
    SceneObject* bike = Bike.get();
    if (cam && bike && cam->active_in_scene()) cam->look_at(bike->position());
}

void SplineTrigger::on_trigger_enter(Collider& other) {
    log::debug("Trigger Enter");
    SceneObject* rider = other.object().root();
    MotorbikeController* control = bikeControl.get();
    // A bike at exactly 20 is refused. A refused entry leaves the box enabled, so the rider can
    // try again faster.
    if (rider->tag != "Player" || !control || !(control->speed > kRailSpeed)) return;
    // `end_ride` finds the bike through this field, so it must name the object that really
    // entered.
    Bike = rider;
    if (SceneObject* cam = Cam.get()) cam->set_active(true);
    if (auto* follower = rider->get_component<PathFollower>()) {
        // Path first, so the follower is not enabled on an earlier one.
        follower->set_path(SpiralPath.get());
        follower->set_enabled(true);
    }
    if (auto* own = rider->get_component<MotorbikeController>()) own->set_enabled(false);
    if (auto* box = object().get_component<BoxCollider>()) box->set_enabled(false);
    riding_ = true;
    start_sequence(ride(rider));
    log::debug("Tag Player Enetred ");
}

Sequence SplineTrigger::ride(Ref<SceneObject> rider) {
    co_await wait(4.5);
    PathFollower* follower = rider ? rider->get_component<PathFollower>() : nullptr;
    if (follower) follower->set_enabled(false);
    if (SceneObject* cam = Cam.get()) cam->set_active(false);
    co_await wait(0.5);
    // Cleared before the null check, so a bike that vanished does not leave the ride marked as
    // running.
    riding_ = false;
    if (!rider) co_return;
    if (auto* own = rider->get_component<MotorbikeController>()) own->set_enabled(true);
    if ((follower = rider->get_component<PathFollower>())) follower->set_path(nullptr);
}

void SplineTrigger::end_ride() {
    if (!riding_) return;
    riding_ = false;
    // Otherwise the rest of `ride` would still run after the respawn and switch the camera and
    // follower again.
    stop_sequences();
    if (SceneObject* cam = Cam.get()) cam->set_active(false);
    SceneObject* rider = Bike.get();
    if (!rider) return;
    if (auto* follower = rider->get_component<PathFollower>()) {
        // Cleared first: let go with a path, the follower would throw the bike on along it.
        follower->set_path(nullptr);
        follower->set_enabled(false);
    }
    if (auto* own = rider->get_component<MotorbikeController>()) own->set_enabled(true);
}

void SplineTrigger::end_rides(Engine& e) {
    e.visit_all<SplineTrigger>([](SplineTrigger& t) { t.end_ride(); }, true);
}

TF_COMPONENT(SplineTrigger) {
    TF_FIELD(Cam);
    TF_FIELD(SpiralPath);
    TF_FIELD(bikeControl);
    TF_FIELD(Bike);
    TF_OP(AssigningPlayer);
}

}  // namespace tf
