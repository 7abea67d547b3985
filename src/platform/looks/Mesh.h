#pragma once
// Mesh vertex data on the CPU side (positions, normals, uvs, triangle indices). The drawing backend
// re-uploads when `version` changes. Meshes are made procedurally: primitives, a ribbon along a
// curve (roads, rails), a height field (terrain), a soft shadow disc, and models put together from
// coloured, flat-shaded primitive parts (vehicles, riders, props; see docs/engine-looks.md).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/HeightGrid.h"
#include "platform/looks/AssetField.h"

namespace tf {

class Mesh {
public:
    std::string path;  // asset path or shape name
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;  // per vertex, multiplying the material's; empty means white
    std::vector<std::uint32_t> indices;  // triangles (a, b, c) with cross(b - a, c - a) pointing out of the front
    std::uint64_t version = 1;

    std::size_t vertex_count() const { return positions.size(); }
    std::size_t triangle_count() const { return indices.size() / 3; }
    glm::vec3 bounds_min() const;
    glm::vec3 bounds_max() const;
    // Fills normals from the triangles (smooth, area weighted).
    void compute_normals();
    void touch() { ++version; }
    // A ribbon or height field read from scene data is checked at once and built on first use: a
    // scene holds ten levels' roads and grounds and plays one. Its renderer builds it when its
    // object first joins the active scene; until then the mesh has no vertices.
    void build() {
        if (!builder_) return;
        auto b = std::move(builder_);
        builder_ = nullptr;
        b(*this);
        touch();
    }
    bool built() const { return !builder_; }
    // Checks sizes and index range; returns an empty text when sound.
    std::string check() const;

    // Primitives, centred on the origin unless said.
    static std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> plane(const glm::vec2& size = glm::vec2(10.0f), int cells = 1);  // XZ, facing +Y
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);  // along Y
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // A flat strip of `width` following the points (in order), facing up; uvs run along it in metres.
    static std::shared_ptr<Mesh> ribbon(const std::vector<glm::vec3>& points, float width, float uv_scale = 1.0f);
    // Heights row by row (rows along Z, columns along X), spread over `size` (X, Z), centred.
    static std::shared_ptr<Mesh> height_field(const std::vector<float>& heights, int columns, int rows,
                                              const glm::vec2& size);

    // A disc on XZ facing +Y of `size` (X, Z) across, black, opaque at the centre and clear at the
    // rim: drawn with a transparent material under a vehicle, it reads as the vehicle's shadow.
    static std::shared_ptr<Mesh> shadow(const glm::vec2& size, int segments = 16);
    // A model from primitive parts, each placed, coloured and flat shaded (facets are the look):
    // [{"shape": "box" | "cylinder" | "sphere", "position": [..], "rotation": [..] (degrees),
    //   "scale": [..], "colour": c, and the shape's own keys}, ...]. A box takes "top": [sx, sz]
    // (its top face scaled: wedges, tanks, cabins) and "shift": [dx, dz] (the top face moved); a
    // cylinder "radius_top" (cones); a sphere "jitter" and "seed" (rocks, crowns). Throws
    // std::invalid_argument naming the part and key ("/parts/2/size: ...").
    static std::shared_ptr<Mesh> from_parts(const nlohmann::json& parts);

    // From a description: "box" | "cube" | "plane" | "cylinder" | "sphere" (names), or
    // {"shape": ..., "size": [..], "radius": r, "height": h, "segments": n, "points": [[x,y,z]...],
    //  "width": w, "heights": [...], "columns": c, "rows": r, "parts": [...]}; "shadow" and "parts"
    // as above. A height field's "heights" may name a
    // heights file ("heights/level_1"), which `heights_file` loads (throwing SceneError when bad).
    // Throws std::invalid_argument naming the key.
    // With `deferred`, a ribbon's or height field's geometry waits for build().
    using HeightsLookup = std::function<std::shared_ptr<const HeightGrid>(const std::string& path)>;
    static std::shared_ptr<Mesh> from_description(const nlohmann::json& d, const HeightsLookup& heights_file = {},
                                                  bool deferred = false);

private:
    void take_geometry(Mesh&& from);
    std::function<void(Mesh&)> builder_;
};

template <>
struct AssetKind<Mesh> {
    static constexpr const char* kind = "mesh";
};

// Mesh fields also take an inline description ({"shape": "ribbon", ...}) besides an asset path.
template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static constexpr const char* kind = "asset";
    static void read(std::shared_ptr<Mesh>& out, const json& j, LoadContext& ctx, const std::string& ptr);
    static Value get(const std::shared_ptr<Mesh>& m) { return m ? Value(m->path) : Value(); }
    static bool set(std::shared_ptr<Mesh>& out, const Value& v);
};

}  // namespace tf
