#pragma once
// The rider of the bike physics kit: leans the rider's body with the bike's steering and lean
// input, and on a dead-pose request lets the rider go limp: the rider leaves the bike as a loose
// tumbling body (when it is a separate object) or slumps over the bars (when it is the bike itself).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/core/Handle.h"

namespace tf {

class MotorbikeController;
class Collider;
class RigidBody;

class RiderAnimation : public Component {
public:
    Ref<MotorbikeController> bikeController;  // the bike this rider rides (enemy code writes its speed)
    Ref<SceneObject> rider;                   // the rider's body; empty: this component's object
    float leanAngle = 12.0f;                  // degrees the body leans into a turn beyond the bike
    float crouchAngle = 15.0f;                // degrees forward for full forward lean
    float riderMass = 70.0f;
    bool dead = false;

    void DeadPose();
    // Makes the limp body now, for a rider whose first frame comes in play (a later wave switched
    // on mid-fight): its scene calls this as it loads, so that the first frame needs no heap.
    void prepare_ahead();

    void on_first_frame() override;
    void on_late_frame() override;

private:
    SceneObject* body_object();
    bool rider_leaves_bike();
    void prepare_limp_body();
    Ref<Collider> limp_collider_;  // made switched off at the first frame, switched on at the death
    Ref<RigidBody> limp_body_;
    bool limp_prepared_ = false;
    glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
    bool rest_known_ = false;
};

}  // namespace tf
