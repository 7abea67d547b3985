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
    // Whether a box given in the built shape's own axes (centred as the library centres the grid)
    // stands higher than `clearance` above every height of the cells under it: a body there
    // touches no triangle of the ground.
    bool clears(const glm::vec3& lo, const glm::vec3& hi, float clearance) const;
    // The same, cell by cell: whether every sample of the cells under the box (which holds every
    // triangle the library would hand on for it) lies lower than `clearance` below its bottom.
    bool clears_exactly(const glm::vec3& lo, const glm::vec3& hi, float clearance) const;
    // The ground's height at (x, z), in the same axes, for either cut of the cell into two
    // triangles (along one diagonal or the other): the library's triangle there is one of the two.
    // False off the grid.
    bool ground_heights(float x, float z, float& first, float& second) const;

private:
    static constexpr int kBlock = 2;  // cells a side of a block of `block_max_`
    std::vector<float> samples_;  // the library reads heights from here while the shape lives
    float min_height_ = 0.0f, max_height_ = 0.0f;
    std::vector<float> block_max_;  // the highest sample of each block of cells, its far edges included
    int blocks_x_ = 0;
    glm::vec2 built_cell_{1.0f, 1.0f};  // a cell's size in the built shape's axes
};

}  // namespace tf
