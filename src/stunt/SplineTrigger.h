#pragma once
// A rail of a stunt track: a bike entering fast enough is taken out of the rider's hands and
// carried along a path (a spiral or rail) for 4.5 s under a camera of its own; half a second after
// the ride the rider has the bike back. Each rail is taken once per level load. A respawn during
// the ride or the half second after it ends the ride at once (`end_rides`).
#include "platform/Game.h"

namespace tf {

class MotorbikeController;
class WaypointPath;

class SplineTrigger : public Component {
public:
    Ref<SceneObject> Cam;
    Ref<WaypointPath> SpiralPath;
    Ref<MotorbikeController> bikeControl;
    Ref<SceneObject> Bike;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_enter(Collider& other) override;
    void AssigningPlayer();

    // Hands the bike back to the rider from every rail still carrying or holding it, as the ride's
    // own end does; the rails stay used. Respawns call it before putting the bike down, or the
    // path follower would carry it on from wherever it is put.
    static void end_rides(Engine& e);

private:
    Sequence ride(Ref<SceneObject> rider);
    void end_ride();

    bool riding_ = false;  // from the entry until the rider has the bike back
};

}  // namespace tf
