/*
 * Turns a grid of terrain heights into a Bullet heightfield shape and answers cheap height
 * questions about that shape. The build bakes scaled samples, their range, the cell size and a
 * coarse table of block maxima into members, and the queries read only those, so they describe the
 * last build and not later edits to the fields. PhysicsWorld asks the coarse query to skip body
 * pairs in its near callback, and the exact one to skip sweeps. The shape is centred on its
 * bounding box, so queries add half the grid and the middle height to get from its axes back to
 * samples.
 */
#include "platform/physics/HeightFieldCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

// Bad data is logged and gives null, on which PhysicsWorld::build_collider stops before it makes a
// library object.
std::unique_ptr<btCollisionShape> HeightFieldCollider::make_shape(const glm::vec3& scale) {
    const std::string where = "HeightFieldCollider on '" + object().path() + "'";
    // A shared grid overwrites the fields before the checks below, which therefore judge its
    // dimensions.
    if (heights.grid()) {
        columns = heights.grid()->columns;
        rows = heights.grid()->rows;
    }
    if (columns < 2 || rows < 2) {
        log::error("{}: needs at least 2 columns and 2 rows, has {} x {}", where, columns, rows);
        return nullptr;
    }
    // Both factors are widened before multiplying, so a large grid cannot overflow int.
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
    // Resizing can move the buffer the library reads from, so the previous shape must be gone by
    // now; unbuild_collider drops it before a rebuild.
    samples_.resize(h.size());
    // Vertical scale goes into the samples, and the shape's own Y scale stays 1, so samples, range
    // and block maxima share one unit.
    for (std::size_t i = 0; i < h.size(); ++i) samples_[i] = h[i] * scale.y;
    auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
    min_height_ = *lo;
    // Flat ground still gets a range of at least about a millimetre-sized 0.001, not zero.
    max_height_ = std::max(*hi, *lo + 1e-3f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(columns, rows, samples_.data(), min_height_, max_height_, 1,
                                                             false);
    // Each collider owns its shape, so scaling it stretches nothing shared.
    shape->setLocalScaling(btVector3(cellSize.x * scale.x, 1.0f, cellSize.y * scale.z));
    built_cell_ = {cellSize.x * scale.x, cellSize.y * scale.z};
    // Rounds up the cell count over kBlock: 6 columns make 5 cells, and 4 / 2 + 1 = 3 blocks, the
    // last one half full.
    blocks_x_ = (columns - 2) / kBlock + 1;
    const int blocks_z = (rows - 2) / kBlock + 1;
    block_max_.assign(static_cast<std::size_t>(blocks_x_) * static_cast<std::size_t>(blocks_z), min_height_);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // A sample on a block's edge belongs to the cells on both sides of it.
            const float v = samples_[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) + i];
            // Sample 2 borders cells 1 and 2, so it counts in blocks 0 and 1; sample 3 borders
            // cells 2 and 3, both in block 1.
            for (int bj = std::max(0, (j - 1) / kBlock); bj <= std::min(blocks_z - 1, j / kBlock); ++bj)
                for (int bi = std::max(0, (i - 1) / kBlock); bi <= std::min(blocks_x_ - 1, i / kBlock); ++bi) {
                    float& m = block_max_[static_cast<std::size_t>(bj) * blocks_x_ + bi];
                    m = std::max(m, v);
                }
        }
    return shape;
}

// Tests whole blocks, so a peak just outside the box can give false; that costs only a skipped
// shortcut.
bool HeightFieldCollider::clears(const glm::vec3& lo, const glm::vec3& hi, float clearance) const {
    if (block_max_.empty() || !std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(lo.z) ||
        !std::isfinite(hi.x) || !std::isfinite(hi.z))
        return false;
    // The library's grid is centred on its bounding box; cell (i, j) lies between samples i, i + 1
    // and j, j + 1. Cells off the grid are clamped onto its edge, which can only make the answer no.
    const float half_x = 0.5f * static_cast<float>(columns - 1), half_z = 0.5f * static_cast<float>(rows - 1);
    auto cell = [](float g, int cells) {
        return static_cast<int>(std::clamp(std::floor(g), 0.0f, static_cast<float>(cells - 1)));
    };
    const int i0 = cell(lo.x / built_cell_.x + half_x, columns - 1), i1 = cell(hi.x / built_cell_.x + half_x, columns - 1);
    const int j0 = cell(lo.z / built_cell_.y + half_z, rows - 1), j1 = cell(hi.z / built_cell_.y + half_z, rows - 1);
    // The box's bottom in sample units: with heights from 0 to 10, lo.y = -2 and clearance 0.1
    // give -2 + 5 - 0.1 = 2.9.
    const float bottom = lo.y + 0.5f * (min_height_ + max_height_) - clearance;
    for (int bj = j0 / kBlock; bj <= j1 / kBlock; ++bj)
        for (int bi = i0 / kBlock; bi <= i1 / kBlock; ++bi)
            if (block_max_[static_cast<std::size_t>(bj) * blocks_x_ + bi] >= bottom) return false;
    return true;
}

bool HeightFieldCollider::clears_exactly(const glm::vec3& lo, const glm::vec3& hi, float clearance) const {
    if (samples_.empty() || !std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(lo.z) ||
        !std::isfinite(hi.x) || !std::isfinite(hi.z))
        return false;
    const float half_x = 0.5f * static_cast<float>(columns - 1), half_z = 0.5f * static_cast<float>(rows - 1);
    auto sample = [](float g, int samples) {
        return static_cast<std::size_t>(std::clamp(g, 0.0f, static_cast<float>(samples - 1)));
    };
    // The cells from the one holding `lo` to the one holding `hi` and each cell's far samples, and
    // the cell before, which touches the box when `lo` lies on its edge.
    const std::size_t i0 = sample(std::floor(lo.x / built_cell_.x + half_x) - 1.0f, columns - 1);
    const std::size_t i1 = sample(std::floor(hi.x / built_cell_.x + half_x) + 1.0f, columns);
    const std::size_t j0 = sample(std::floor(lo.z / built_cell_.y + half_z) - 1.0f, rows - 1);
    const std::size_t j1 = sample(std::floor(hi.z / built_cell_.y + half_z) + 1.0f, rows);
    const float bottom = lo.y + 0.5f * (min_height_ + max_height_) - clearance;
    const std::size_t w = static_cast<std::size_t>(columns);
    for (std::size_t j = j0; j <= j1; ++j)
        for (std::size_t i = i0; i <= i1; ++i)
            if (samples_[j * w + i] >= bottom) return false;
    return true;
}

bool HeightFieldCollider::ground_heights(float x, float z, float& first, float& second) const {
    if (samples_.empty()) return false;
    const float gx = x / built_cell_.x + 0.5f * static_cast<float>(columns - 1);
    const float gz = z / built_cell_.y + 0.5f * static_cast<float>(rows - 1);
    // The far edges are excluded so that i + 1 and j + 1 stay inside the grid; the negated test
    // also turns NaN away.
    if (!(gx >= 0.0f && gz >= 0.0f && gx < static_cast<float>(columns - 1) && gz < static_cast<float>(rows - 1)))
        return false;
    const std::size_t i = static_cast<std::size_t>(gx), j = static_cast<std::size_t>(gz);
    const std::size_t w = static_cast<std::size_t>(columns);
    const float u = gx - static_cast<float>(i), v = gz - static_cast<float>(j);
    const float centre = 0.5f * (min_height_ + max_height_);
    const float a = samples_[j * w + i] - centre, b = samples_[j * w + i + 1] - centre;
    const float c = samples_[(j + 1) * w + i] - centre, d = samples_[(j + 1) * w + i + 1] - centre;
    // Cut from (i + 1, j) to (i, j + 1), then from (i, j) to (i + 1, j + 1).
    first = u + v <= 1.0f ? a + u * (b - a) + v * (c - a) : d + (1.0f - u) * (c - d) + (1.0f - v) * (b - d);
    // The two cuts differ on uneven cells: with a = c = d = 0, b = 4 and u = v = 0.25, first is 1
    // and second is 0.
    second = u >= v ? a + u * (b - a) + v * (d - b) : a + v * (c - a) + u * (d - c);
    return true;
}

// Call it after make_shape, which sets the height range; that range already holds scale.y, so only
// X and Z are scaled here.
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
