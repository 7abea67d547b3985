#pragma once
// GPU copies of meshes and textures, made on first use and remade when the CPU-side version
// changes. Entries are keyed by the asset and hold it weakly, so an asset freed and another made at
// the same address is never drawn with stale data.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

namespace tf {

class Mesh;
class Texture;

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;  // bounding sphere in mesh space
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // nullptr for a mesh with nothing to draw or bad data (reported once per version).
    const GpuMesh* mesh(const std::shared_ptr<Mesh>& m);
    // The GL texture name; a 1x1 white texture when t is null or empty.
    unsigned texture(const std::shared_ptr<Texture>& t);
    unsigned white_texture() const { return white_; }
    // Frees entries whose assets are gone; cheap enough to call once a second.
    void sweep();
    std::size_t uploads() const { return uploads_; }

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        bool bad = false;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        unsigned id = 0;
    };
    static void free_mesh(GpuMesh& g);
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    unsigned white_ = 0;
    std::size_t uploads_ = 0;
};

}  // namespace tf
