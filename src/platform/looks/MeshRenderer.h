#pragma once
// Draws a mesh with a material at its object's world transform. Hidden while disabled or while its
// object is inactive.
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"

namespace tf {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;          // "mesh": "meshes/box" or {"shape": "ribbon", ...}
    std::shared_ptr<Material> material;  // shared: changing it changes every renderer using it
    bool cast_shadows = true;
    bool visible = true;

    // What the drawing backend reads.
    bool drawn() const { return visible && active_and_enabled() && mesh && !mesh->positions.empty(); }
    glm::mat4 world_matrix() const;

    void on_create() override;
};

}  // namespace tf
