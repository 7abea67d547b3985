/*
 * Turns waypoints into a smooth curve, stored as a chain of samples with the running distance of
 * each. The public queries call refresh() first, which rebuilds the chain only when
 * source_changed() finds a difference, then search the distances and interpolate between two
 * samples. wrap and segment_at work on the stored chain as it is, so they must be called after
 * refresh().
 */
#include "platform/motion/WaypointPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace tf {

namespace {
// Centripetal parameterisation: no cusps or loops between closely spaced points.
glm::vec3 catmull_rom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    // Knots are spaced by the square root of the distance, so points 4 units apart are 2 apart
    // here. The small minimum keeps coincident points from causing a division by zero.
    auto knot = [](float t, const glm::vec3& a, const glm::vec3& b) {
        return t + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    float t = t1 + (t2 - t1) * u;
    glm::vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    glm::vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    glm::vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    glm::vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    glm::vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}
}  // namespace

// Whether the waypoints moved since the samples were made; compared in place, since followers
// ask every frame and a copy would be a heap allocation each time.
bool WaypointPath::source_changed(int per) const {
    if (closed != built_closed_ || per != built_samples_) return true;
    if (!points.empty()) {
        if (points.size() != built_points_.size() || points.size() != source_.size()) return true;
        const glm::mat4 world = object().world_matrix();
        if (std::memcmp(&world, &built_world_, sizeof world) != 0) return true;
        // The equal sizes tested above keep this comparison inside both buffers.
        return std::memcmp(points.data(), built_points_.data(), points.size() * sizeof(glm::vec3)) != 0;
    }
    // Children are compared by world position, so moving the path object along with them shows up
    // here too.
    const auto& kids = object().children();
    if (kids.size() != source_.size()) return true;
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->position() != source_[i]) return true;
    return false;
}

void WaypointPath::refresh() {
    // Clamped before the comparison: a setting of 0 is compared as 1, the value that was built,
    // and does not force a rebuild on every call.
    int per = std::clamp(samplesPerSegment, 1, 256);
    if (!source_changed(per)) return;
    source_.clear();
    built_points_ = points;
    built_world_ = object().world_matrix();
    if (!points.empty()) {
        for (const glm::vec3& p : points) source_.push_back(object().transform_point(p));
    } else {
        for (const auto& ch : object().children()) source_.push_back(ch->position());
    }
    const std::vector<glm::vec3>& pts = source_;
    // Recorded before the early returns, so a path with no waypoints or just one also counts as
    // built.
    built_closed_ = closed;
    built_samples_ = per;
    samples_.clear();
    along_.clear();
    const std::size_t n = pts.size();
    if (n == 0) return;
    if (n == 1) {
        samples_ = {pts[0]};
        along_ = {0.0f};
        return;
    }
    auto at = [&](long i) -> glm::vec3 {
        // With 4 closed waypoints, index -1 gives the last and index 4 the first, which makes the
        // join as smooth as the rest.
        if (closed) return pts[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        // Open ends: mirror the neighbour so the curve leaves the end point straight.
        if (i < 0) return 2.0f * pts[0] - pts[1];
        if (i >= static_cast<long>(n)) return 2.0f * pts[n - 1] - pts[n - 2];
        return pts[static_cast<std::size_t>(i)];
    };
    // Four waypoints make 4 segments when closed and 3 when open; at 16 samples each, that is 65
    // or 49 samples with the starting one.
    long segments = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    samples_.push_back(pts[0]);
    // k starts at 1 because the segment's start is already stored as the end of the one before.
    for (long s = 0; s < segments; ++s)
        for (int k = 1; k <= per; ++k)
            samples_.push_back(catmull_rom(at(s - 1), at(s), at(s + 1), at(s + 2), static_cast<float>(k) / per));
    along_.resize(samples_.size());
    along_[0] = 0.0f;
    // Distances are summed along the straight lines between samples, which is also how point_at
    // moves, so equal steps in distance cover equal lengths of the chain.
    for (std::size_t i = 1; i < samples_.size(); ++i) along_[i] = along_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

float WaypointPath::length() {
    refresh();
    return along_.empty() ? 0.0f : along_.back();
}

std::size_t WaypointPath::waypoint_count() {
    refresh();
    return source_.size();
}

// On a length of 100, a closed path turns -5 into 95 and 105 into 5; an open one holds them at 0
// and 100.
float WaypointPath::wrap(float d) const {
    float len = along_.empty() ? 0.0f : along_.back();
    if (len <= 0.0f) return 0.0f;
    if (closed) {
        d = std::fmod(d, len);
        return d < 0.0f ? d + len : d;
    }
    return std::clamp(d, 0.0f, len);
}

// Needs at least two samples. For distances 0, 5, 10, a value of 7 gives index 2; 0 gives 1, and
// 10 runs off the end and is brought back to 2.
std::size_t WaypointPath::segment_at(float d) const {
    auto it = std::upper_bound(along_.begin(), along_.end(), d);
    std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - along_.begin(), 1));
    return std::min(i, samples_.size() - 1);  // segment from sample i-1 to i
}

glm::vec3 WaypointPath::point_at(float distance) {
    refresh();
    if (samples_.empty()) return object().position();
    if (samples_.size() == 1) return samples_[0];
    float d = wrap(distance);
    std::size_t i = segment_at(d);
    float span = along_[i] - along_[i - 1];
    // Coincident samples have no span to divide by, so the first of them is used.
    float u = span > 0.0f ? (d - along_[i - 1]) / span : 0.0f;
    return glm::mix(samples_[i - 1], samples_[i], u);
}

glm::vec3 WaypointPath::tangent_at(float distance) {
    refresh();
    if (samples_.size() < 2) return object().forward();
    std::size_t i = segment_at(wrap(distance));
    glm::vec3 d = samples_[i] - samples_[i - 1];
    float l = glm::length(d);
    return l > 0.0f ? d / l : object().forward();
}

// Projects the point onto each straight piece and keeps the nearest. On a tie the earlier piece
// wins, and a path with fewer than two samples gives 0.
float WaypointPath::closest_distance(const glm::vec3& p) {
    refresh();
    float best = 0.0f, best_d2 = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        glm::vec3 a = samples_[i - 1], ab = samples_[i] - a;
        float l2 = glm::dot(ab, ab);
        // The clamp holds the projection between the two samples, so a point beyond an end is
        // measured to that end.
        float u = l2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a + ab * u;
        float d2 = glm::dot(p - q, p - q);
        if (d2 < best_d2) {
            best_d2 = d2;
            best = along_[i - 1] + u * (along_[i] - along_[i - 1]);
        }
    }
    return best;
}

TF_COMPONENT(WaypointPath) {
    TF_FIELD(points);
    TF_FIELD(closed);
    t.field("samples_per_segment", &WaypointPath::samplesPerSegment);
}

}  // namespace tf
