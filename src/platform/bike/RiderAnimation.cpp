#include "platform/bike/RiderAnimation.h"

#include "platform/bike/MotorbikeController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ConvexColliders.h"
#include "platform/physics/RigidBody.h"

namespace tf {

SceneObject* RiderAnimation::body_object() { return rider ? rider.get() : &object(); }

void RiderAnimation::on_first_frame() {
    if (!bikeController) bikeController = object().get_component_in_parent<MotorbikeController>();
    rest_ = body_object()->local_rotation;
    rest_known_ = true;
    prepare_limp_body();
}

void RiderAnimation::prepare_ahead() {
    if (!bikeController) bikeController = object().get_component_in_parent<MotorbikeController>();
    prepare_limp_body();
}

bool RiderAnimation::rider_leaves_bike() {
    SceneObject* body = body_object();
    MotorbikeController* bike = bikeController.get();
    return bike && body != &bike->object() && body->is_descendant_of(&bike->object());
}

// A death comes in the middle of play: the capsule and body the rider falls with are made here,
// switched off, so that going limp only switches them on.
void RiderAnimation::prepare_limp_body() {
    if (limp_prepared_ || dead || !rider_leaves_bike()) return;
    limp_prepared_ = true;
    SceneObject* body = body_object();
    if (!body->get_component<Collider>()) {
        auto* capsule = body->add_disabled_component<CapsuleCollider>();
        capsule->radius = 0.25f;
        capsule->height = 1.6f;
        capsule->center = {0.0f, 0.8f, 0.0f};
        limp_collider_ = capsule;
    }
    if (!body->get_component<RigidBody>()) {
        auto* rb = body->add_disabled_component<RigidBody>();
        rb->reserve_colliders(1);
        limp_body_ = rb;
    }
}

void RiderAnimation::on_late_frame() {
    if (dead || !rest_known_) return;
    MotorbikeController* bike = bikeController.get();
    SceneObject* body = body_object();
    if (!bike || body == &bike->object()) return;  // a rider that is the bike itself has no pose of its own
    glm::vec3 pose{bike->lean() * crouchAngle, 0.0f, -bike->steer() * leanAngle};
    body->local_rotation = rest_ * euler_to_quat(pose);
}

void RiderAnimation::DeadPose() {
    if (dead) return;
    prepare_limp_body();  // for a death before the first frame
    dead = true;
    SceneObject* body = body_object();
    MotorbikeController* bike = bikeController.get();
    if (!rider_leaves_bike()) {
        // Slumped over the bars: the body drops forward and to one side.
        body->local_rotation = rest_ * euler_to_quat({35.0f, 0.0f, 20.0f});
        return;
    }
    glm::vec3 carried(0.0f);
    if (RigidBody* bike_body = bike->body()) carried = bike_body->velocity();
    body->set_parent(nullptr, true);
    // Limp: a loose capsule that keeps the bike's speed and tips off sideways.
    if (Collider* capsule = limp_collider_.get()) capsule->set_enabled(true);
    RigidBody* rb = limp_body_.get();
    if (!rb) rb = body->get_component<RigidBody>();
    if (!rb) rb = body->add_component<RigidBody>();
    rb->mass = riderMass;
    rb->centerOfMass = {0.0f, 0.8f, 0.0f};  // mid-body, or the capsule would right itself like a toy
    rb->isKinematic = false;
    rb->angularDrag = 0.5f;
    rb->set_enabled(true);
    rb->set_velocity(carried + glm::vec3(0.0f, 2.0f, 0.0f) + body->right() * 1.5f);
    rb->set_angular_velocity(body->forward() * -2.5f + body->right() * 1.0f);
    body->local_rotation = body->local_rotation * euler_to_quat({20.0f, 0.0f, 0.0f});
}

TF_COMPONENT(RiderAnimation) {
    t.field("bike_controller", &RiderAnimation::bikeController);
    TF_FIELD(rider);
    t.field("lean_angle", &RiderAnimation::leanAngle);
    t.field("crouch_angle", &RiderAnimation::crouchAngle);
    t.field("rider_mass", &RiderAnimation::riderMass);
    TF_FIELD(dead);
    t.op("dead_pose", &RiderAnimation::DeadPose);
}

}  // namespace tf
