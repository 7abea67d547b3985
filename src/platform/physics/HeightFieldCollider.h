#pragma once
// Terrain as a grid of heights: `columns` samples along local X and `rows` along local Z, row by
// row (index = row * columns + column), `cellSize` apart. The grid starts at the object's origin
// and spreads towards +X and +Z. The heights are a list in the scene or a shared heights file
// (`heights/NAME`, see core/HeightGrid.h), which brings its own columns and rows.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/HeightGrid.h"
#include "platform/physics/Collider.h"

namespace tf {

class HeightFieldCollider : public Collider {
public:
    int columns = 2;
    int rows = 2;
    glm::vec2 cellSize{1.0f, 1.0f};
    HeightSamples heights;

    std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) override;
    glm::vec3 shape_offset(const glm::vec3& scale) const override;

private:
    std::vector<float> samples_;  // the library reads heights from here while the shape lives
    float min_height_ = 0.0f, max_height_ = 0.0f;
};

}  // namespace tf
