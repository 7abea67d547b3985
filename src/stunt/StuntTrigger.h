#pragma once
// A stunt trigger of a stunt track: a bike entering fast enough plays a flip, without the rider's
// control, with the whole game at half speed for one second of game time. A respawn during the flip
// ends it at once (`end_flips`).
#include <string>

#include "platform/Game.h"

namespace tf {

class ClipPlayer;
class MotorbikeController;

// The flips, by the number scene data gives them; each plays one clip on the bike.
enum class Flips { frontflip = 0, backFlip = 1, rightFlip = 2, leftFlip = 3 };

// The clip a flip plays; empty for a number outside the four.
std::string flip_clip(Flips f);

class StuntTrigger : public Component {
public:
    Ref<SceneObject> player;
    Ref<ClipPlayer> playerAnimation;
    Flips currentFlip = Flips::frontflip;
    Ref<MotorbikeController> bikecontrol;

    void on_first_frame() override;
    void on_deactivate() override;
    void on_trigger_enter(Collider& other) override;
    void AssignPlayer();

    // Ends every flip still running, as the flip's own end does, and stops its clip where it is:
    // respawns call it before putting the bike down, or the clip would go on turning the bike from
    // the pose it had when the flip began and the rider would get it back a second later, tumbling.
    static void end_flips(Engine& e);

private:
    void end_flip();
    Sequence stunt(Ref<SceneObject> rider);
    void resume(SceneObject* rider);
    Ref<SceneObject> rider_;  // the bike the running flip turns
    // A bike's body and its detector volume enter one after the other: one flip is all they get.
    bool flipping_ = false;
};

}  // namespace tf
