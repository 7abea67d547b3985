#pragma once
// A triangle mesh for roads and ramps: vertices in the object's local units and triangles as three
// vertex indices each. Meant for static geometry (or a kinematic body); dynamic bodies should use
// the convex shapes, since two meshes do not collide with each other.
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace tf {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) override;

private:
    // The library keeps pointers into these while the shape lives.
    std::vector<float> baked_vertices_;
    std::vector<int> baked_indices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
};

}  // namespace tf
