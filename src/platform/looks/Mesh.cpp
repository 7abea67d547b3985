/*
 * Builds triangle meshes either from direct shape calls or from a JSON description.
 * from_description checks the options, then calls the matching builder; for a ribbon or height
 * field it wraps that call in a closure, which runs at once or, when deferred, is stored in
 * builder_. The builders share one winding rule, clockwise seen from the front with Y up, and
 * compute_normals and the part code depend on it to point normals outward. Composite meshes go
 * through from_parts, which shapes, places and flattens one part after another into a single mesh.
 * Bad descriptions throw std::invalid_argument with a message that, for most option errors, starts
 * with the path of the offending key.
 */
#include "platform/looks/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/looks/Colour.h"

namespace tf {

glm::vec3 Mesh::bounds_min() const {
    // Without this an empty mesh would return the huge starting value used for the search below.
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::max());
    for (const auto& p : positions) m = glm::min(m, p);
    return m;
}

glm::vec3 Mesh::bounds_max() const {
    if (positions.empty()) return glm::vec3(0.0f);
    // lowest() is the most negative float; min() is the smallest positive one and would give a
    // wrong maximum for a mesh lying wholly below zero.
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (const auto& p : positions) m = glm::max(m, p);
    return m;
}

// Replaces the normals with smooth ones: each triangle adds its face normal to its three vertices,
// and the sums are then scaled to unit length. Triangles blend only where they share an index, so
// vertices duplicated at the same position keep a hard edge.
void Mesh::compute_normals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // Writing the test as i + 2 < size leaves out an incomplete last triangle and, unlike size -
    // 2, cannot wrap around when there are no indices.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise front faces in a left-handed frame: (b-a) x (c-a) points out of the front.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is added unnormalised. Its length is twice the triangle's area, so
        // large triangles pull a shared normal harder than small ones.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float l = glm::length(n);
        // A vertex used by no triangle, or whose face normals cancel out, has a sum near zero; it
        // gets straight up instead of a division by zero.
        n = l > 1e-12f ? n / l : glm::vec3(0, 1, 0);
    }
    ++version;
}

// Returns the first problem found, or an empty string when the arrays agree. Normals, uvs and
// colours are optional, so an empty one passes, but a filled one must have an entry for each
// position.
std::string Mesh::check() const {
    if (!normals.empty() && normals.size() != positions.size()) return "normals and positions differ in count";
    if (!uvs.empty() && uvs.size() != positions.size()) return "uvs and positions differ in count";
    if (!colours.empty() && colours.size() != positions.size()) return "colours and positions differ in count";
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (auto i : indices)
        if (i >= positions.size()) return "index " + std::to_string(i) + " is past the last vertex";
    return {};
}

namespace {
// One quad face: corners in clockwise order seen from the front.
void quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    // Taken before the inserts, so it is the index that corner a is about to get.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
    // Both triangles share the diagonal a-c. With base 4 the indices are 4, 5, 6 and 4, 6, 7.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

// The six faces share no vertices, giving 24 vertices and 36 indices, so each face keeps its own
// flat normal and full 0 to 1 uvs.
std::shared_ptr<Mesh> Mesh::box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->path = "box";
    glm::vec3 h = size * 0.5f;
    // Each face: bottom-left, top-left, top-right, bottom-right as seen from outside.
    quad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});  // back (-Z)
    quad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});      // front (+Z)
    quad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0}); // left
    quad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});      // right
    quad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});      // top
    quad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0}); // bottom
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(const glm::vec2& size, int cells) {
    // Clamped before the allocation, which bounds the grid at 513 x 513 vertices and keeps cells +
    // 1 at the two columns and rows that height_field demands.
    cells = std::clamp(cells, 1, 512);
    // A grid of n cells has n + 1 vertices along a side: 4 cells need 25 zero heights and give 32
    // triangles.
    std::vector<float> flat(static_cast<std::size_t>(cells + 1) * (cells + 1), 0.0f);
    auto m = height_field(flat, cells + 1, cells + 1, size);
    m->path = "plane";
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    auto m = std::make_shared<Mesh>();
    m->path = "cylinder";
    float hh = height * 0.5f;
    const float tau = glm::two_pi<float>();
    // Side: a ring at the bottom and one at the top, with a seam vertex for the uvs.
    for (int i = 0; i <= segments; ++i) {
        float a = tau * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        float u = static_cast<float>(i) / static_cast<float>(segments);
        // Bottom and top are pushed in pairs, so even indices are the bottom ring and odd ones the
        // top. The index loop below relies on this order.
        m->positions.push_back(n * radius + glm::vec3(0, -hh, 0));
        m->positions.push_back(n * radius + glm::vec3(0, hh, 0));
        m->normals.insert(m->normals.end(), {n, n});
        m->uvs.insert(m->uvs.end(), {glm::vec2(u, 0), glm::vec2(u, 1)});
    }
    for (int i = 0; i < segments; ++i) {
        // Segment i uses the pair at 2i and the next pair. For i = 1, b is 2 and the triangles are
        // 2, 5, 4 and 2, 3, 5. The repeated seam pair means the last segment needs no wrap to
        // index 0.
        auto b = static_cast<std::uint32_t>(i * 2);
        m->indices.insert(m->indices.end(), {b, b + 3, b + 2, b, b + 1, b + 3});
    }
    // The caps get their own vertices, because their normals are vertical while those of the side
    // at the same positions are horizontal.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? hh : -hh;
        glm::vec3 n(0, cap ? 1.0f : -1.0f, 0);
        // Read before the centre is pushed, so it is the centre's index; the ring's vertices
        // follow from centre + 1.
        auto centre = static_cast<std::uint32_t>(m->positions.size());
        m->positions.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = tau * static_cast<float>(i) / static_cast<float>(segments);
            m->positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
            m->normals.push_back(n);
            m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i), b = a + 1;
            // Rising angle runs from +X to +Z, which is clockwise seen from below. The top cap
            // therefore swaps a and b to face up.
            if (cap) m->indices.insert(m->indices.end(), {centre, b, a});
            else m->indices.insert(m->indices.end(), {centre, a, b});
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    auto m = std::make_shared<Mesh>();
    m->path = "sphere";
    // Rows run from the bottom pole to the top one, each with segments + 1 vertices because the
    // seam is repeated for the uvs. Even the poles get a full row, so that the index arithmetic is
    // the same for every ring.
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);  // from the bottom
        for (int s = 0; s <= segments; ++s) {
            float th = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // Exact poles, so their triangles are cleanly degenerate rather than slivers facing anywhere.
            float ring = (r == 0 || r == rings) ? 0.0f : std::sin(phi);
            // The unit direction serves as the normal and, scaled by the radius, as the position,
            // so the normals stay valid even for a radius of 0.
            glm::vec3 n(ring * std::cos(th), -std::cos(phi), ring * std::sin(th));
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is a vertex on the lower row and b the one above it. With 24 segments a row is 25
            // long, so r = 1, s = 2 gives a = 27, b = 52 and the triangles 27, 53, 28 and 27, 52,
            // 53.
            std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s), b = a + row;
            m->indices.insert(m->indices.end(), {a, b + 1, a + 1, a, b, b + 1});
        }
    return m;
}

// Lays a strip with a left and a right vertex for each kept point. The width is measured
// horizontally, and v advances with the distance travelled.
std::shared_ptr<Mesh> Mesh::ribbon(const std::vector<glm::vec3>& points, float width, float uv_scale) {
    auto m = std::make_shared<Mesh>();
    m->path = "ribbon";
    // Drop repeated points: they have no direction.
    std::vector<glm::vec3> pts;
    // Each point is compared with the last one kept, not with its predecessor in the input, so a
    // run of tiny steps still yields a point once it has moved far enough.
    for (const auto& p : points)
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
    // One distinct point gives no direction of travel, so the result is a mesh with a path but no
    // geometry, not an error.
    if (pts.size() < 2) return m;
    float half = width * 0.5f, along = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        glm::vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // Inner points take the direction from the previous to the next point, which turns the
        // strip's edge gradually at a bend. The two ends have a single neighbour and use that
        // segment alone.
        if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
        dir.y = 0.0f;  // the strip stays level across; it climbs with the points
        // A vertical stretch has no horizontal direction left, and normalising zero would give
        // NaN, so it falls back to +Z.
        if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, 0, 1);
        dir = glm::normalize(dir);
        glm::vec3 side(dir.z, 0.0f, -dir.x);  // right of travel with +Y up, +Z forward
        if (i > 0) along += glm::distance(pts[i], pts[i - 1]);
        m->positions.push_back(pts[i] - side * half);
        m->positions.push_back(pts[i] + side * half);
        // v counts lengths in units of the width: 8 along a ribbon of width 4 at uv_scale 1 gives
        // v = 2, which keeps a square texture square. The lower limit on the divisor handles a
        // width of 0.
        float v = along * uv_scale / std::max(width, 1e-3f);
        m->uvs.insert(m->uvs.end(), {glm::vec2(0, v), glm::vec2(1, v)});
    }
    for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
        // Point i owns vertices 2i (left) and 2i + 1 (right). For i = 1 the triangles are 2, 4, 5
        // and 2, 5, 3, both facing up on level ground.
        std::uint32_t l0 = i * 2, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        m->indices.insert(m->indices.end(), {l0, l1, r1, l0, r1, r0});
    }
    m->compute_normals();
    return m;
}

// Heights are stored row by row: columns run along X, rows along Z, and the grid is centred on the
// origin in both. Neighbouring cells share vertices, so the computed normals are smooth.
std::shared_ptr<Mesh> Mesh::height_field(const std::vector<float>& heights, int columns, int rows, const glm::vec2& size) {
    // The minimum is tested first, so the casts to size_t see no negative count and the divisions
    // by columns - 1 and rows - 1 below cannot be by zero.
    if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        throw std::invalid_argument("a height field needs at least 2 columns and 2 rows and columns x rows heights");
    auto m = std::make_shared<Mesh>();
    m->path = "height_field";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(columns - 1);
            float v = static_cast<float>(r) / static_cast<float>(rows - 1);
            // Subtracting 0.5 centres the grid: 3 columns over a size.x of 10 land at -5, 0 and 5.
            // Heights are used as Y unchanged.
            m->positions.push_back({(u - 0.5f) * size.x, heights[static_cast<std::size_t>(r) * columns + c], (v - 0.5f) * size.y});
            m->uvs.push_back({u, v});
        }
    auto cols = static_cast<std::uint32_t>(columns);
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rows); ++r)
        for (std::uint32_t c = 0; c + 1 < cols; ++c) {
            // b is the next column, d the next row and e the diagonal corner. With 5 columns, r =
            // 1 and c = 2 give a = 7, b = 8, d = 12, e = 13.
            std::uint32_t a = r * cols + c, b = a + 1, d = a + cols, e = d + 1;
            m->indices.insert(m->indices.end(), {a, d, e, a, e, b});
        }
    m->compute_normals();
    return m;
}

namespace {
// Reads an optional number. The fallback is returned without a range check, so a caller may pass
// one outside lo to hi to mark a missing value, as the height field's columns and rows do.
float num(const nlohmann::json& d, const char* key, float fallback, float lo, float hi) {
    if (!d.contains(key)) return fallback;
    if (!d[key].is_number()) throw std::invalid_argument(std::string("/") + key + ": expected a number");
    float v = d[key].get<float>();
    // Negating the whole test also rejects NaN, for which both comparisons are false. Callers that
    // cast the result to int rely on the range being enforced here; the cast then drops the
    // fraction.
    if (!(v >= lo && v <= hi))
        throw std::invalid_argument(std::string("/") + key + ": must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return v;
}
glm::vec3 vec3_of(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw std::invalid_argument(where + ": expected [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
}  // namespace

std::shared_ptr<Mesh> Mesh::shadow(const glm::vec2& size, int segments) {
    segments = std::clamp(segments, 3, 256);
    auto m = std::make_shared<Mesh>();
    m->path = "shadow";
    // A plateau and a soft edge: the centre ring keeps most of the darkness, the rim none.
    const float rings[2][2] = {{0.55f, 0.85f}, {1.0f, 0.0f}};  // radius fraction, opacity
    // Vertex 0 is the centre, 1 to segments the inner ring, and the rest the outer ring. Opacity
    // falls from 1 at the centre to 0.85 at 55% of the half size and 0 at the rim.
    m->positions.push_back(glm::vec3(0.0f));
    m->colours.push_back({0, 0, 0, 1});
    for (const auto& ring : rings)
        for (int i = 0; i < segments; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            m->positions.push_back({std::cos(a) * size.x * 0.5f * ring[0], 0.0f, std::sin(a) * size.y * 0.5f * ring[0]});
            m->colours.push_back({0, 0, 0, ring[1]});
        }
    m->normals.assign(m->positions.size(), glm::vec3(0, 1, 0));
    // The uvs come from the position alone, so the rings need no duplicated seam vertex and can
    // wrap around.
    for (const auto& p : m->positions) m->uvs.push_back({p.x / size.x + 0.5f, p.z / size.y + 0.5f});
    auto seg = static_cast<std::uint32_t>(segments);
    for (std::uint32_t i = 0; i < seg; ++i) {
        // The modulo closes the ring. With 16 segments the last step has a = 16, b = 1, c = 32 and
        // d = 17.
        std::uint32_t a = 1 + i, b = 1 + (i + 1) % seg;  // inner ring
        m->indices.insert(m->indices.end(), {0, b, a});
        std::uint32_t c = a + seg, d = b + seg;  // outer ring
        m->indices.insert(m->indices.end(), {a, b, d, a, d, c});
    }
    return m;
}

namespace {

// A repeatable number in [-1, 1] for a point: equal points (a sphere's seam and poles) get the
// same one, so a jittered surface stays closed.
float point_noise(const glm::vec3& p, int seed) {
    // Rounding to thousandths absorbs the float error between points meant to be equal: the
    // sphere's seam ends at a sine of about 1e-7, not 0, and both round to 0. Going through a
    // signed integer gives negative coordinates a defined wrapped value.
    auto q = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 1000.0f))); };
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x9e3779b9u;
    for (std::uint32_t v : {q(p.x), q(p.y), q(p.z)}) {
        h ^= v + 0x7f4a7c15u + (h << 6) + (h >> 2);
        h *= 0x85ebca6bu;
        h ^= h >> 13;
    }
    // The low 16 bits are mapped onto the range: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 =
    // 1.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

glm::vec2 vec2_of(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw std::invalid_argument(where + ": expected [a, b]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// The part's primitive in its own axes.
std::shared_ptr<Mesh> part_shape(const nlohmann::json& p) {
    if (!p.contains("shape") || !p["shape"].is_string())
        throw std::invalid_argument("/shape: expected a part shape (box, cylinder, sphere)");
    const std::string shape = p["shape"].get<std::string>();
    std::shared_ptr<Mesh> m;
    if (shape == "box") {
        // The edits below move positions and leave the primitive's normals as they were. That is
        // enough here, because add_part works out new face normals from the placed corners.
        m = Mesh::box(p.contains("size") ? vec3_of(p["size"], "/size") : glm::vec3(1.0f));
        const glm::vec2 top = p.contains("top") ? vec2_of(p["top"], "/top") : glm::vec2(1.0f);
        const glm::vec2 shift = p.contains("shift") ? vec2_of(p["shift"], "/shift") : glm::vec2(0.0f);
        for (auto& v : m->positions)
            if (v.y > 0.0f) v = {v.x * top.x + shift.x, v.y, v.z * top.y + shift.y};
    } else if (shape == "cylinder") {
        const float r = num(p, "radius", 0.5f, 0.0f, 1e5f);
        m = Mesh::cylinder(r, num(p, "height", 2.0f, 0.0f, 1e5f), static_cast<int>(num(p, "segments", 10, 3, 64)));
        // The upper ring starts at radius r, so it is scaled by the ratio: 0.25 over 0.5 gives k =
        // 0.5, and a radius_top of 0 makes a cone. A radius of 0 has no ratio and keeps k at 1.
        const float k = r > 0.0f ? num(p, "radius_top", r, 0.0f, 1e5f) / r : 1.0f;
        for (auto& v : m->positions)
            if (v.y > 0.0f) v.x *= k, v.z *= k;
    } else if (shape == "sphere") {
        m = Mesh::sphere(num(p, "radius", 0.5f, 0.0f, 1e5f), static_cast<int>(num(p, "segments", 8, 3, 64)),
                         static_cast<int>(num(p, "rings", 6, 2, 64)));
        const float jitter = num(p, "jitter", 0.0f, 0.0f, 0.9f);
        const int seed = static_cast<int>(num(p, "seed", 0, -1e6f, 1e6f));
        if (jitter > 0.0f)
            for (auto& v : m->positions) v *= 1.0f + jitter * point_noise(v, seed);
    } else {
        throw std::invalid_argument("/shape: unknown part shape '" + shape + "' (box, cylinder, sphere)");
    }
    return m;
}

// Places the part and appends it unwelded: every triangle gets its own three vertices and its
// face's normal, which is what makes the facets read.
void add_part(Mesh& out, const nlohmann::json& p) {
    // One list covers all the shapes, so a key that belongs to another shape is accepted and
    // ignored. An option newly read in part_shape or add_part must be added here, or it will be
    // refused as unknown.
    static const char* const keys[] = {"shape", "position", "rotation", "scale", "colour", "size", "top", "shift",
                                       "radius", "radius_top", "height", "segments", "rings", "jitter", "seed"};
    for (auto it = p.begin(); it != p.end(); ++it)
        if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }) == std::end(keys))
            throw std::invalid_argument("/" + it.key() + ": unknown part key");
    const std::shared_ptr<Mesh> src = part_shape(p);
    glm::vec4 colour(1.0f);
    if (p.contains("colour")) {
        auto c = parse_colour(p["colour"]);
        if (!c) throw std::invalid_argument("/colour: expected a colour (\"#rrggbb\", [r,g,b,a] or a name)");
        colour = *c;
    }
    const glm::vec3 at = p.contains("position") ? vec3_of(p["position"], "/position") : glm::vec3(0.0f);
    const glm::vec3 turn = p.contains("rotation") ? vec3_of(p["rotation"], "/rotation") : glm::vec3(0.0f);
    const glm::vec3 scale = p.contains("scale") ? vec3_of(p["scale"], "/scale") : glm::vec3(1.0f);
    glm::mat3 basis = glm::mat3_cast(euler_to_quat(turn));
    // Scaling the columns of the rotation means a point is scaled along the part's own axes first,
    // then rotated, and moved last.
    for (int c = 0; c < 3; ++c) basis[c] *= scale[c];
    const bool mirrored = glm::determinant(basis) < 0.0f;
    for (std::size_t i = 0; i + 2 < src->indices.size(); i += 3) {
        std::uint32_t idx[3] = {src->indices[i], src->indices[i + 1], src->indices[i + 2]};
        // A negative scale on one or three axes turns the winding inside out, and swapping two
        // corners restores it. A scale of [-1, -1, 1] has a positive determinant and needs no
        // swap.
        if (mirrored) std::swap(idx[1], idx[2]);
        glm::vec3 w[3];
        for (int k = 0; k < 3; ++k) w[k] = basis * src->positions[idx[k]] + at;
        glm::vec3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
        const float len = glm::length(n);
        // The length is twice the triangle's area. Dropping such triangles also keeps the division
        // below from producing NaN normals.
        if (len < 1e-10f) continue;  // cone tips and sphere poles
        n /= len;
        for (int k = 0; k < 3; ++k) {
            // The index must be pushed before the position, while the vertex count still equals
            // the new vertex's index.
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(w[k]);
            out.normals.push_back(n);
            out.uvs.push_back(src->uvs[idx[k]]);
            out.colours.push_back(colour);
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::from_parts(const nlohmann::json& parts) {
    if (!parts.is_array() || parts.empty()) throw std::invalid_argument("/parts: expected a list of parts");
    auto m = std::make_shared<Mesh>();
    m->path = "parts";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string where = "/parts/" + std::to_string(i);
        if (!parts[i].is_object()) throw std::invalid_argument(where + ": expected a part {\"shape\": ...}");
        try {
            add_part(*m, parts[i]);
        } catch (const std::invalid_argument& e) {
            // The inner message already starts with a slash, so the two join into one path: an
            // error at /size in the third part becomes /parts/2/size.
            throw std::invalid_argument(where + e.what());
        }
    }
    return m;
}


// Takes over the five arrays only; path and version stay as they were. Anything previously in the
// target is replaced, including colours when the source has none.
void Mesh::take_geometry(Mesh&& from) {
    positions = std::move(from.positions);
    normals = std::move(from.normals);
    uvs = std::move(from.uvs);
    colours = std::move(from.colours);
    indices = std::move(from.indices);
}

std::shared_ptr<Mesh> Mesh::from_description(const nlohmann::json& d, const HeightsLookup& heights_file, bool deferred) {
    std::string shape;
    // A plain string is short for an object holding only the shape, so all its options take their
    // defaults.
    if (d.is_string()) shape = d.get<std::string>();
    else if (d.is_object() && d.contains("shape") && d["shape"].is_string()) shape = d["shape"].get<std::string>();
    else throw std::invalid_argument("/shape: expected a shape name (box, plane, cylinder, sphere, ribbon, height_field, shadow, parts)");
    static const nlohmann::json no_options = nlohmann::json::object();
    const nlohmann::json& opts = d.is_object() ? d : no_options;
    std::shared_ptr<Mesh> m;
    // Everything is checked before this; what it makes cannot fail.
    auto make = [&](std::function<void(Mesh&)> geometry) {
        m = std::make_shared<Mesh>();
        m->path = shape;
        if (deferred) m->builder_ = std::move(geometry);
        else geometry(*m);
    };
    if (shape == "box" || shape == "cube") {
        glm::vec3 size(1.0f);
        if (opts.contains("size")) size = vec3_of(opts["size"], "/size");
        m = box(size);
    } else if (shape == "plane") {
        glm::vec2 size(10.0f);
        if (opts.contains("size")) {
            const auto& s = opts["size"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
                throw std::invalid_argument("/size: expected [x, z]");
            size = {s[0].get<float>(), s[1].get<float>()};
        }
        m = plane(size, static_cast<int>(num(opts, "cells", 1, 1, 512)));
    } else if (shape == "cylinder") {
        m = cylinder(num(opts, "radius", 0.5f, 0.0f, 1e5f), num(opts, "height", 2.0f, 0.0f, 1e5f),
                     static_cast<int>(num(opts, "segments", 24, 3, 256)));
    } else if (shape == "sphere") {
        m = sphere(num(opts, "radius", 0.5f, 0.0f, 1e5f), static_cast<int>(num(opts, "segments", 24, 3, 256)),
                   static_cast<int>(num(opts, "rings", 16, 2, 256)));
    } else if (shape == "ribbon") {
        if (!opts.contains("points") || !opts["points"].is_array() || opts["points"].size() < 2)
            throw std::invalid_argument("/points: a ribbon needs a list of at least 2 points");
        const nlohmann::json& points = opts["points"];
        std::vector<glm::vec3> pts;
        pts.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) pts.push_back(vec3_of(points[i], "/points/" + std::to_string(i)));
        const float width = num(opts, "width", 4.0f, 0.0f, 1e5f), uv_scale = num(opts, "uv_scale", 1.0f, 0.0f, 1e5f);
        // The points are moved into the closure, which then owns them. The ribbon is built as a
        // separate mesh and only its arrays are handed to self.
        make([pts = std::move(pts), width, uv_scale](Mesh& self) { self.take_geometry(std::move(*ribbon(pts, width, uv_scale))); });
    } else if (shape == "height_field") {
        std::vector<float> h;
        std::shared_ptr<const HeightGrid> grid;
        int cols = 0, rows = 0;
        // Without a lookup function a heights name falls to the other branch, which accepts only a
        // list and reports it as an error.
        if (opts.contains("heights") && opts["heights"].is_string() && heights_file) {
            // A shared heights file brings its grid; columns and rows, when written, must agree.
            grid = heights_file(opts["heights"].get<std::string>());
            for (auto [key, have] : {std::pair{"columns", grid->columns}, std::pair{"rows", grid->rows}})
                if (opts.contains(key) && !(opts[key].is_number_integer() && opts[key].get<int>() == have))
                    throw std::invalid_argument(std::string("/") + key + ": the heights file '" + grid->path + "' has " +
                                                std::to_string(have) + " " + key);
            cols = grid->columns;
            rows = grid->rows;
        } else {
            // 0 marks a missing count. It is below the permitted minimum of 2, so it can only come
            // from the fallback, and the checks below turn it down.
            cols = static_cast<int>(num(opts, "columns", 0, 2, 4096));
            rows = static_cast<int>(num(opts, "rows", 0, 2, 4096));
            if (!opts.contains("heights") || !opts["heights"].is_array())
                throw std::invalid_argument("/heights: expected a list of numbers or a heights file (\"heights/NAME\")");
            for (std::size_t i = 0; i < opts["heights"].size(); ++i) {
                if (!opts["heights"][i].is_number())
                    throw std::invalid_argument("/heights/" + std::to_string(i) + ": expected a number");
                h.push_back(opts["heights"][i].get<float>());
            }
        }
        // Exactly one source is in use: the shared grid when a file was named, otherwise the list
        // copied into h.
        const std::size_t have = grid ? grid->heights.size() : h.size();
        if (have != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows))
            throw std::invalid_argument("/heights: expected columns x rows = " + std::to_string(cols * rows) +
                                        " heights, got " + std::to_string(have));
        // Catches what the count check lets through, such as no columns, no rows and an empty
        // list, where 0 x 0 matches 0. Together the two checks mirror the one in height_field, so
        // a deferred build does not throw from it.
        if (cols < 2 || rows < 2)
            throw std::invalid_argument("a height field needs at least 2 columns and 2 rows and columns x rows heights");
        // The default size makes each cell 1 x 1: 5 columns have 4 gaps and span 4 units.
        glm::vec2 size(static_cast<float>(cols - 1), static_cast<float>(rows - 1));
        if (opts.contains("size")) {
            const auto& s = opts["size"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number())
                throw std::invalid_argument("/size: expected [x, z]");
            size = {s[0].get<float>(), s[1].get<float>()};
        }
        // Capturing grid shares ownership, which keeps the file's heights alive until the build
        // without copying them.
        make([grid, h = std::move(h), cols, rows, size](Mesh& self) {
            self.take_geometry(std::move(*height_field(grid ? grid->heights : h, cols, rows, size)));
        });
    } else if (shape == "shadow") {
        glm::vec2 size(2.0f);
        if (opts.contains("size")) size = vec2_of(opts["size"], "/size");
        m = shadow(size, static_cast<int>(num(opts, "segments", 16, 3, 256)));
    } else if (shape == "parts") {
        // A missing list is passed on as JSON null, which from_parts rejects with its own /parts
        // message.
        m = from_parts(opts.contains("parts") ? opts["parts"] : nlohmann::json());
    } else {
        throw std::invalid_argument("/shape: unknown shape '" + shape +
                                    "' (box, plane, cylinder, sphere, ribbon, height_field, shadow, parts)");
    }
    return m;
}

}  // namespace tf
