#pragma once
// The simple solid shapes. Sizes are in the object's local units; the object's world scale
// stretches them (a sphere takes the largest axis, a capsule its radius from the two cross axes).
#include "platform/physics/Collider.h"

namespace tf {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) override;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) override;
};

}  // namespace tf
