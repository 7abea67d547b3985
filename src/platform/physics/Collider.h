#pragma once
// Colliders: the shapes physics sees. A collider is solid (bodies bounce off it) or a trigger volume
// (it only reports overlaps). It sits on its object's transform, offset by `center` in the object's
// scaled local axes. Under a RigidBody (on the same object or an ancestor) a solid collider becomes
// part of that body; otherwise it is static and follows its object when code moves it.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace tf {

class RigidBody;
class PhysicsWorld;

// What a contact call tells each side: the other collider, where they touch and how hard.
struct Contact {
    Collider* other = nullptr;          // the collider touched
    SceneObject* other_object = nullptr;
    Collider* own = nullptr;            // this side's collider
    glm::vec3 point{0.0f};              // world contact point
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // pointing from the other side towards this side
    glm::vec3 relative_velocity{0.0f};  // this side's velocity minus the other's at the point
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};

    bool is_trigger() const { return isTrigger; }
    // The body this collider belongs to (solid or trigger), or nullptr for a static collider.
    RigidBody* attached_body() const { return body_; }
    // Rebuilds the shape after a change to its size fields made by code.
    void refresh();
    std::uint64_t id() const { return id_; }

    void on_activate() override;
    void on_deactivate() override;
    void on_destroy() override;

    // The shape in the object's local axes, scaled by `scale` (the object's world scale). Returns
    // nullptr when the collider's data cannot make a shape (already reported).
    virtual std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) = 0;
    // Extra local offset of the shape's origin (height fields are centred by the library).
    virtual glm::vec3 shape_offset(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    std::uint64_t id_;
    PhysicsWorld* world_ = nullptr;            // set while registered
    RigidBody* body_ = nullptr;                // owning body after the last structure sync
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> own_;   // own collision object (static colliders and triggers)
    // The object's world stamp when a sync last found it standing still with nothing owed (its
    // previous place is its place, no teleport pending); 0 otherwise. While the stamp holds, the
    // sync has nothing to do for it and does not touch its library object at all.
    std::uint64_t quiet_stamp_ = 0;
    int child_index_ = -1;                     // index in the body's compound shape
    glm::vec3 built_scale_{0.0f};
    int built_layer_ = -1;
    glm::mat4 synced_matrix_{0.0f};
    glm::vec3 previous_position_{0.0f};
    bool has_previous_ = false;
    std::uint64_t moved_step_ = 0;  // steps done when physics last placed it (pairs of still objects are not re-tested)
    bool teleported_ = false;
    bool parked_ = false;      // switched off with its library object kept out of every pair  // moved by a teleport since the last step: no sweep from the old place
    bool shape_dirty_ = true;
};

}  // namespace tf
