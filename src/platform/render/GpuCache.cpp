/*
 * Keeps OpenGL copies of meshes and textures and hands back the stored one while the asset's
 * version is unchanged. Both lookups take the same path: find the entry by address, start it
 * afresh if its weak owner is not this asset, return early on a matching version, else upload and
 * count it. Sweeping frees entries whose assets have gone. The GL context must be current
 * throughout, in the destructor too.
 */
#include "platform/render/GpuCache.h"

#include <vector>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/Texture.h"

namespace tf {
namespace {

// A new asset may be allocated where a freed one was, so the address alone proves nothing. Locking
// an expired or empty owner gives null, and the entry is then refused.
bool same_owner(const std::weak_ptr<void>& w, const void* p) {
    auto s = w.lock();
    return s && s.get() == p;
}

}  // namespace

GpuCache::GpuCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter reads mipmaps; with the single level uploaded here the texture
    // would be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
    for (auto& [k, e] : meshes_) free_mesh(e.gpu);
    for (auto& [k, e] : textures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

// Zeroing the names tells mesh() to generate new ones, and makes a second call do nothing.
void GpuCache::free_mesh(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

// The pointer leads into the map's entry, which later insertions do not move; it holds until the
// entry is swept or given to another owner.
const GpuMesh* GpuCache::mesh(const std::shared_ptr<Mesh>& m) {
    if (!m) return nullptr;
    MeshEntry& e = meshes_[m.get()];
    if (!same_owner(e.owner, m.get())) {
        free_mesh(e.gpu);
        e = MeshEntry{};
        e.owner = m;
    }
    if (e.version == m->version) return e.bad || !e.gpu.vao ? nullptr : &e.gpu;
    // Recorded before the check, so a mesh that fails it is reported once and then refused quietly
    // until its version changes.
    e.version = m->version;
    e.bad = false;
    std::string why = m->check();
    if (!why.empty() || m->positions.empty()) {
        if (!why.empty()) log::warn("mesh '{}' not drawn: {}", m->path, why);
        e.bad = true;
        return nullptr;
    }
    // Interleaved position, normal, uv, colour; missing normals or uvs read as zero, missing
    // colours as white.
    constexpr std::size_t kFloats = 12;
    const std::size_t n = m->positions.size();
    std::vector<float> data(n * kFloats, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float* d = &data[i * kFloats];
        d[0] = m->positions[i].x, d[1] = m->positions[i].y, d[2] = m->positions[i].z;
        if (i < m->normals.size()) d[3] = m->normals[i].x, d[4] = m->normals[i].y, d[5] = m->normals[i].z;
        else d[4] = 1.0f;
        if (i < m->uvs.size()) d[6] = m->uvs[i].x, d[7] = m->uvs[i].y;
        const glm::vec4 c = i < m->colours.size() ? m->colours[i] : glm::vec4(1.0f);
        d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
    }
    // Without indices, each three vertices in a row form a triangle: 7 vertices give (0,1,2) and
    // (3,4,5), and the last is left out.
    std::vector<std::uint32_t> idx = m->indices;
    if (idx.empty())
        for (std::uint32_t i = 0; i + 2 < n; i += 3) idx.insert(idx.end(), {i, i + 1, i + 2});
    GpuMesh& g = e.gpu;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The vertex array goes first because it records the index buffer binding and the attribute
    // layout made while it is bound.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(10);  // 3-9 are the instance's matrices
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    g.index_count = static_cast<int>(idx.size());
    // The sphere encloses the bounding box: a 2 x 2 x 1 box has a diagonal of 3, so a radius of
    // 1.5.
    glm::vec3 lo = m->bounds_min(), hi = m->bounds_max();
    g.centre = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    ++uploads_;
    return &g;
}

unsigned GpuCache::texture(const std::shared_ptr<Texture>& t) {
    // A 2x2 texture needs 16 bytes; with fewer, the upload would read past the end. The renderer
    // compares the result with white_texture() to pick its untextured shader.
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<std::size_t>(t->width) * t->height * 4)
        return white_;
    TextureEntry& e = textures_[t.get()];
    if (!same_owner(e.owner, t.get())) {
        if (e.id) glDeleteTextures(1, &e.id);
        e = TextureEntry{};
        e.owner = t;
    }
    if (e.id && e.version == t->version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    e.version = t->version;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored top first; uv (0,0) is the bottom left, so the first row goes to v = 1.
    std::vector<std::uint8_t> flipped(t->rgba.size());
    const std::size_t row = static_cast<std::size_t>(t->width) * 4;
    for (int y = 0; y < t->height; ++y)
        std::copy_n(t->rgba.data() + y * row, row, flipped.data() + (t->height - 1 - y) * row);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Derived from the level just uploaded, so it must follow it; both minifying filters below
    // read these levels.
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->smooth ? GL_LINEAR : GL_NEAREST);
    ++uploads_;
    return e.id;
}

void GpuCache::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            free_mesh(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tf
