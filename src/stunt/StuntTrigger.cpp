/*
 * Entry plays the clip, disables the bike's controller, halves the time scale and starts `stunt`,
 * which waits and calls `resume` to undo the last two. A respawn takes `end_flip` instead, which
 * stops the sequence and the clip before the same `resume`. `flipping_` guards both paths, so a
 * second collider cannot start another flip.
 */
#include "stunt/StuntTrigger.h"

#include "platform/Game.h"

namespace tf {

namespace {
constexpr float kStuntSpeed = 60.0f;  // km/h
constexpr float kFlipTimeScale = 0.5f;
}  // namespace

std::string flip_clip(Flips f) {
    switch (f) {
        case Flips::frontflip: return "frontFlip";
        case Flips::backFlip: return "backflip";
        case Flips::rightFlip: return "rightFlip";
        case Flips::leftFlip: return "leftFlip";
    }
    // Reached when the stored number matches no enumerator. The caller then skips the clip, but
    // the slow motion and the loss of control still take place.
    return {};
}

// Until this runs, `bikecontrol` is empty unless it was assigned beforehand, and entries are
// ignored.
void StuntTrigger::on_first_frame() { call_later(&StuntTrigger::AssignPlayer, 0.5f); }

void StuntTrigger::AssignPlayer() {
    SceneObject* p = player.get();
    playerAnimation = p ? p->get_component<ClipPlayer>() : nullptr;
    bikecontrol = p ? p->get_component<MotorbikeController>() : nullptr;
}

void StuntTrigger::on_trigger_enter(Collider& other) {
    SceneObject* rider = other.object().root();
    MotorbikeController* control = bikecontrol.get();
    if (flipping_ || rider->tag != "Player" || !control || !(control->speed > kStuntSpeed)) return;
    std::string clip = flip_clip(currentFlip);
    if (ClipPlayer* anim = playerAnimation.get(); anim && !clip.empty()) anim->play(clip);
    log::debug("{}", clip);
    if (auto* own = rider->get_component<MotorbikeController>()) own->set_enabled(false);
    engine().time.set_time_scale(kFlipTimeScale);
    flipping_ = true;
    rider_ = rider;
    start_sequence(stunt(rider));
}

Sequence StuntTrigger::stunt(Ref<SceneObject> rider) {
    // Game time: at half speed this lasts about two real seconds.
    co_await wait(1.0);
    resume(rider.get());
}

void StuntTrigger::resume(SceneObject* rider) {
    flipping_ = false;
    engine().time.set_time_scale(1.0f);
    if (!rider) return;
    if (auto* own = rider->root()->get_component<MotorbikeController>()) own->set_enabled(true);
}

void StuntTrigger::end_flip() {
    if (!flipping_) return;
    stop_sequences();
    if (ClipPlayer* anim = playerAnimation.get(); anim && anim->is_playing(flip_clip(currentFlip))) anim->Stop();
    // A pause taken during the flip keeps its own time scale; resuming sets it back.
    const float scale = engine().time.time_scale;
    // `resume` sets the scale to 1, which is why it was read beforehand.
    resume(rider_.get());
    // Paused at 0, the scale goes 0, 1, then back to 0; at the flip's own 0.5 it stays at 1.
    if (scale != kFlipTimeScale) engine().time.set_time_scale(scale);
}

void StuntTrigger::end_flips(Engine& e) {
    e.visit_all<StuntTrigger>([](StuntTrigger& t) { t.end_flip(); }, true);
}

// A flip cut short by the trigger's track being switched off is over: the next entry may flip.
void StuntTrigger::on_deactivate() { flipping_ = false; }

TF_COMPONENT(StuntTrigger) {
    TF_FIELD(player);
    TF_FIELD(playerAnimation);
    TF_FIELD(currentFlip);
    TF_FIELD(bikecontrol);
    TF_OP(AssignPlayer);
}

}  // namespace tf
