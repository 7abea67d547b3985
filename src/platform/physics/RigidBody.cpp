/*
 * Passes velocity, force and torque calls on to a Bullet body while one exists, and keeps a linear
 * and an angular velocity as pending values until then. Nothing here creates body_: activation
 * only registers the component with the physics world, so each call has to cope with a null body_.
 * Forces and torques are ignored on kinematic bodies. Positions and vectors are in world axes, and
 * the relative variants rotate theirs first.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace tf {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // The world keeps raw pointers to its bodies, so one freed while still registered would leave
    // a dangling entry.
    if (world_) world_->forget(*this);
}

void RigidBody::on_activate() {
    Engine* e = engine_if_running();
    if (PhysicsWorld* w = e ? e->system<PhysicsWorld>() : nullptr) w->add_body(*this);
}

void RigidBody::on_deactivate() {
    if (world_) world_->remove_body(*this);
}

void RigidBody::on_destroy() {
    if (world_) world_->remove_body(*this);
}

void RigidBody::set_kinematic(bool on) {
    if (isKinematic == on) return;
    isKinematic = on;
    // Syncs at once so that the switch does not wait for the next step; this brings every body and
    // collider up to date, not just this one.
    if (world_) world_->sync();
}

glm::vec3 RigidBody::velocity() const { return body_ ? gl(body_->getLinearVelocity()) : pending_velocity_; }

void RigidBody::set_velocity(const glm::vec3& v) {
    if (body_ && !isKinematic) body_->setLinearVelocity(bt(v));
    else pending_velocity_ = v;
}

glm::vec3 RigidBody::angular_velocity() const { return body_ ? gl(body_->getAngularVelocity()) : pending_angular_; }

void RigidBody::set_angular_velocity(const glm::vec3& w) {
    if (body_ && !isKinematic) body_->setAngularVelocity(bt(w));
    else pending_angular_ = w;
}

glm::vec3 RigidBody::point_velocity(const glm::vec3& p) const {
    if (!body_) return pending_velocity_;
    // The offset is taken from the centre of mass but stays in world axes. Bullet adds spin cross
    // offset: a spin of (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return gl(body_->getVelocityInLocalPoint(bt(p) - body_->getCenterOfMassPosition()));
}

glm::vec3 RigidBody::world_center_of_mass() const {
    if (body_) return gl(body_->getCenterOfMassPosition());
    return object().transform_point(centerOfMass);
}

void RigidBody::add_force(const glm::vec3& f, ForceMode mode) {
    // Kinematic bodies move only as their object moves.
    if (isKinematic) return;
    if (!body_) {
        // Not in the world yet (made or switched on this frame, or no step since): what the push
        // would do in the body's first step becomes its starting velocity, so it is not lost.
        const float m = std::max(mass, 1e-4f);
        const float step = engine().time.fixed_step;
        // With a step of 0.02, a force of 10 on a mass of 2 adds 10 / 2 * 0.02 = 0.1 to the
        // velocity.
        switch (mode) {
            case ForceMode::force: pending_velocity_ += f / m * step; break;
            case ForceMode::acceleration: pending_velocity_ += f * step; break;
            case ForceMode::impulse: pending_velocity_ += f / m; break;
            case ForceMode::velocity_change: pending_velocity_ += f; break;
        }
        return;
    }
    // Bullet stores the inverse mass, which is zero for an immovable body; the floor keeps the
    // division finite.
    float m = 1.0f / std::max(body_->getInvMass(), 1e-9f);
    switch (mode) {
        case ForceMode::force: body_->applyCentralForce(bt(f)); break;
        case ForceMode::acceleration: body_->applyCentralForce(bt(f * m)); break;
        case ForceMode::impulse: body_->applyCentralImpulse(bt(f)); break;
        case ForceMode::velocity_change: body_->setLinearVelocity(body_->getLinearVelocity() + bt(f)); break;
    }
}

void RigidBody::add_relative_force(const glm::vec3& f, ForceMode mode) { add_force(object().rotation() * f, mode); }

void RigidBody::add_torque(const glm::vec3& t, ForceMode mode) {
    // Turning needs the shape's inertia, which comes with the body: torques on a body not yet in
    // the world are dropped.
    if (!body_ || isKinematic) return;
    switch (mode) {
        case ForceMode::force: body_->applyTorque(bt(t)); break;
        case ForceMode::impulse: body_->applyTorqueImpulse(bt(t)); break;
        case ForceMode::acceleration: {
            // Inertia-free: the torque that gives this angular acceleration.
            btVector3 torque = body_->getInvInertiaTensorWorld().inverse() * bt(t);
            // Inverting the inverse tensor gives the inertia: 4 about an axis and a wanted
            // acceleration of 3 make a torque of 12, which the step divides by 4 again.
            body_->applyTorque(torque);
            break;
        }
        case ForceMode::velocity_change: body_->setAngularVelocity(body_->getAngularVelocity() + bt(t)); break;
    }
}

void RigidBody::add_relative_torque(const glm::vec3& t, ForceMode mode) { add_torque(object().rotation() * t, mode); }

void RigidBody::add_force_at_position(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    // Without a body the whole push is dropped, its linear part included, whereas add_force turns
    // it into pending velocity.
    if (!body_ || isKinematic) return;
    btVector3 rel = bt(p) - body_->getCenterOfMassPosition();
    float m = 1.0f / std::max(body_->getInvMass(), 1e-9f);
    switch (mode) {
        case ForceMode::force: body_->applyForce(bt(f), rel); break;
        case ForceMode::acceleration: body_->applyForce(bt(f * m), rel); break;
        case ForceMode::impulse: body_->applyImpulse(bt(f), rel); break;
        // For a mass of 2 and a change of 3 the impulse is 6, so the centre gains 3; the spin
        // gained depends on the offset and the inertia.
        case ForceMode::velocity_change: body_->applyImpulse(bt(f * m), rel); break;
    }
}

// Only the settings are registered, not run-time state such as the pending velocities.
TF_COMPONENT(RigidBody) {
    TF_FIELD(mass);
    TF_FIELD(drag);
    t.field("angular_drag", &RigidBody::angularDrag);
    t.field("use_gravity", &RigidBody::useGravity);
    t.field("is_kinematic", &RigidBody::isKinematic);
    t.field("center_of_mass", &RigidBody::centerOfMass);
}

}  // namespace tf
