#include "platform/physics/HeightFieldCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

std::unique_ptr<btCollisionShape> HeightFieldCollider::make_shape(const glm::vec3& scale) {
    const std::string where = "HeightFieldCollider on '" + object().path() + "'";
    if (heights.grid()) {
        columns = heights.grid()->columns;
        rows = heights.grid()->rows;
    }
    if (columns < 2 || rows < 2) {
        log::error("{}: needs at least 2 columns and 2 rows, has {} x {}", where, columns, rows);
        return nullptr;
    }
    if (heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        log::error("{}: heights holds {} values; {} columns x {} rows need {}", where, heights.size(), columns, rows,
                   static_cast<long long>(columns) * rows);
        return nullptr;
    }
    if (cellSize.x <= 0.0f || cellSize.y <= 0.0f) {
        log::error("{}: cellSize must be positive", where);
        return nullptr;
    }
    const std::vector<float>& h = heights.values();
    samples_.resize(h.size());
    for (std::size_t i = 0; i < h.size(); ++i) samples_[i] = h[i] * scale.y;
    auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
    min_height_ = *lo;
    max_height_ = std::max(*hi, *lo + 1e-3f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, samples_.data(), min_height_, max_height_, 1,
                                                             false);
    // Each collider owns its shape, so scaling it stretches nothing shared.
    shape->setLocalScaling(btVector3(cellSize.x * scale.x, 1.0f, cellSize.y * scale.z));
    return shape;
}

glm::vec3 HeightFieldCollider::shape_offset(const glm::vec3& scale) const {
    // The library centres the grid on its bounding box; ours starts at the origin.
    return {0.5f * (columns - 1) * cellSize.x * scale.x, 0.5f * (min_height_ + max_height_),
            0.5f * (rows - 1) * cellSize.y * scale.z};
}

TF_COMPONENT(HeightFieldCollider) {
    t.inherits<Collider>();
    TF_FIELD(columns);
    TF_FIELD(rows);
    t.field("cell_size", &HeightFieldCollider::cellSize);
    TF_FIELD(heights);
}

}  // namespace tf
