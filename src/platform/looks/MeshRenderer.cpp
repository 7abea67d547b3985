#include "platform/looks/MeshRenderer.h"

#include "platform/core/Reflection.h"

namespace tf {

glm::mat4 MeshRenderer::world_matrix() const { return object().world_matrix(); }

}  // namespace tf

using tf::MeshRenderer;
TF_COMPONENT(MeshRenderer) {
    TF_FIELD(mesh);
    TF_FIELD(material);
    TF_FIELD(cast_shadows);
    TF_FIELD(visible);
}
