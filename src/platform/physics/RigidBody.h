#pragma once
// A physics body. A dynamic body moves its object (and carries the colliders on its object and
// below it); a kinematic body follows its object, pushing dynamic bodies out of its way.
// Forces and torques in the `force` and `acceleration` modes act on the next fixed step only (add
// them every frame for a steady push); impulses and velocity changes take effect at once.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace tf {

class Collider;
class PhysicsWorld;

enum class ForceMode { force, impulse, acceleration, velocity_change };

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 centerOfMass{0.0f};  // in the object's local axes

    bool kinematic() const { return isKinematic; }
    void set_kinematic(bool on);

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    glm::vec3 angular_velocity() const;  // radians per second, world axes
    void set_angular_velocity(const glm::vec3& w);
    // Velocity of the body's material at a world point.
    glm::vec3 point_velocity(const glm::vec3& world_point) const;

    void add_force(const glm::vec3& f, ForceMode mode = ForceMode::force);
    void add_relative_force(const glm::vec3& f, ForceMode mode = ForceMode::force);  // own axes
    void add_torque(const glm::vec3& t, ForceMode mode = ForceMode::force);
    void add_relative_torque(const glm::vec3& t, ForceMode mode = ForceMode::force);
    void add_force_at_position(const glm::vec3& f, const glm::vec3& world_point, ForceMode mode = ForceMode::force);

    glm::vec3 world_center_of_mass() const;
    // The library's body while registered (for rigs built on it), else nullptr.
    btRigidBody* bt_body() const { return body_.get(); }
    const std::vector<Collider*>& colliders() const { return solids_; }
    // Room for this many colliders, for a body made ahead of the moment it joins the world (so that
    // joining it in the middle of play takes nothing from the heap).
    void reserve_colliders(std::size_t n) { solids_.reserve(n); }

    void on_activate() override;
    void on_deactivate() override;
    void on_destroy() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    int serial_ = 0;  // tells the library which collision objects belong to this body
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // stands in for a body without solid colliders
    std::vector<Collider*> solids_;                  // compound children, by child index
    bool shape_dirty_ = true;
    bool applied_kinematic_ = false;
    bool applied_gravity_ = true;
    float applied_mass_ = -1.0f;
    float applied_drag_ = -1.0f, applied_angular_drag_ = -1.0f;
    int built_layer_ = -1;
    glm::vec3 built_scale_{0.0f};
    glm::vec3 built_com_{0.0f};
    glm::mat4 written_matrix_{0.0f};
    std::uint64_t moved_step_ = 0;    // steps done when physics last placed a kinematic body  // the object's world matrix as physics last wrote or read it
    // Velocity kept while the body is not yet in the world (set before its first step).
    glm::vec3 pending_velocity_{0.0f}, pending_angular_{0.0f};
};

}  // namespace tf
