#include "platform/looks/MeshRenderer.h"

#include "platform/core/Reflection.h"

namespace tf {

glm::mat4 MeshRenderer::world_matrix() const { return object().world_matrix(); }

}  // namespace tf

using tf::MeshRenderer;
TF_COMPONENT(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("cast_shadows", &MeshRenderer::cast_shadows)
        .field("visible", &MeshRenderer::visible);
}
