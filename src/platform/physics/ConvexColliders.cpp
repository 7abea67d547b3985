/*
 * Turns a box's, sphere's or capsule's dimensions into a new Bullet shape that the caller owns.
 * Each make_shape works the world scale into the dimensions by absolute value and floors radii and
 * half extents at kMinExtent, so the shape needs no scaling afterwards. The collider's center is
 * not applied here; the physics world adds it when it places the shape.
 */
#include "platform/physics/ConvexColliders.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

namespace {
// Bullet cannot collide degenerate shapes; a zero size would also divide by zero in inertia.
constexpr float kMinExtent = 1e-4f;
}

std::unique_ptr<btCollisionShape> BoxCollider::make_shape(const glm::vec3& scale) {
    glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinExtent));
    // Bullet takes half extents. A smallest half extent of 0.05 gets a margin of 0.025; from 0.08
    // up the margin stays at 0.04.
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The default margin would round a thin box's corners off to nothing.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::make_shape(const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    float r = std::max(radius * std::max({s.x, s.y, s.z}), kMinExtent);
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::make_shape(const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    // Keeps the s[axis] lookup below inside the vector's three components.
    int axis = std::clamp(direction, 0, 2);
    if (axis != direction)
        log::warn("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; using {}", object().path(), direction, axis);
    float cross = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(radius * cross, kMinExtent);
    // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives a cylinder of 1.
    // A height under two radii gives 0, which is a sphere.
    float cyl = std::max(height * s[axis] - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    return std::make_unique<btCapsuleShape>(r, cyl);
}


TF_COMPONENT(Collider) {
    t.field("is_trigger", &Collider::isTrigger);
    TF_FIELD(center);
}
TF_COMPONENT(BoxCollider) {
    t.inherits<Collider>();
    TF_FIELD(size);
}
TF_COMPONENT(SphereCollider) {
    t.inherits<Collider>();
    TF_FIELD(radius);
}
TF_COMPONENT(CapsuleCollider) {
    t.inherits<Collider>();
    TF_FIELD(radius);
    TF_FIELD(height);
    TF_FIELD(direction);
}

}  // namespace tf
