#include "platform/looks/MeshRenderer.h"

#include "platform/core/Reflection.h"

namespace tf {

glm::mat4 MeshRenderer::world_matrix() const { return object().world_matrix(); }

// A mesh read from scene data may still be a recipe (Mesh::build); once the object is in the
// active scene it is drawn, so it is made now, in the call that showed it.
void MeshRenderer::on_create() {
    if (mesh) mesh->build();
}

}  // namespace tf

using tf::MeshRenderer;
TF_COMPONENT(MeshRenderer) {
    TF_FIELD(mesh);
    TF_FIELD(material);
    TF_FIELD(cast_shadows);
    TF_FIELD(visible);
}
