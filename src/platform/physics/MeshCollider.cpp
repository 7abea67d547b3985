/*
 * Bakes a scaled copy of the mesh and wraps it in a Bullet triangle shape. The data passes through
 * three layers, each pointing into the one before: the baked vectors, the vertex array in mesh_,
 * and the returned shape. The collider must therefore outlive the shape, and the old shape must be
 * gone before make_shape runs again.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

// Defined here, where the Bullet type is complete, because mesh_ cannot delete a type that is only
// forward declared.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::make_shape(const glm::vec3& scale) {
    const std::string where = "MeshCollider on '" + object().path() + "'";
    if (triangles.empty() || triangles.size() % 3 != 0) {
        log::error("{}: triangles holds {} indices; it needs a non-zero multiple of 3", where, triangles.size());
        return nullptr;
    }
    // Bullet reads vertices by these indices without checking them. The negative test comes first,
    // since the cast would turn -1 into a huge value.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size()) {
            log::error("{}: triangles[{}] = {} is not a vertex index (0..{})", where, i, triangles[i],
                       static_cast<long long>(vertices.size()) - 1);
            return nullptr;
        }
    // Scale is baked into a private copy, so no shape is ever scaled in place.
    baked_vertices_.clear();
    baked_vertices_.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        glm::vec3 p = v * scale;
        baked_vertices_.insert(baked_vertices_.end(), {p.x, p.y, p.z});
    }
    baked_indices_ = triangles;
    // Takes raw pointers, so both vectors must be filled by now. The strides are in bytes, and 6
    // indices make 2 triangles.
    mesh_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(baked_indices_.size() / 3),
                                                         baked_indices_.data(), 3 * static_cast<int>(sizeof(int)),
                                                         static_cast<int>(vertices.size()), baked_vertices_.data(),
                                                         3 * static_cast<int>(sizeof(float)));
    // True asks for quantized bounds in the bounding volume tree, which take less memory.
    return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

TF_COMPONENT(MeshCollider) {
    t.inherits<Collider>();
    TF_FIELD(vertices);
    TF_FIELD(triangles);
}

}  // namespace tf
