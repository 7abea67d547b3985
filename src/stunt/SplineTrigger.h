#pragma once
// A rail of a stunt track: a bike entering fast enough is taken out of the rider's hands and
// carried along a path (a spiral or rail) for 4.5 s under a camera of its own; half a second after
// the ride the rider has the bike back. Each rail is taken once per level load.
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

private:
    Sequence ride(Ref<SceneObject> rider);
};

}  // namespace tf
