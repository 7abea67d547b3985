#pragma once
// Draws the loaded scene's model with OpenGL 3.3: the active camera's view, the sky, opaque meshes
// lit by the sun, fog, then transparent meshes and particles back to front; then each overlay
// camera (a mini-map) the same way in its own rectangle. A camera draws only its culling mask's layers.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/GpuCache.h"
#include "platform/render/ShaderProgram.h"

namespace tf {

class Camera;
class Engine;
class MeshRenderer;

struct DrawCounts {
    int draw_calls = 0;
    int meshes = 0;
    int culled = 0;
    long long triangles = 0;
    int particles = 0;
    long long pixels = -1;  // scene pixels shaded in the last measured frame (-1: not measured)
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    // Compiles the shaders; false with the reason.
    bool init(std::string* error);

    // Draws into the bound framebuffer of `size` pixels.
    void draw(Engine& e, glm::ivec2 size);
    const DrawCounts& counts() const { return counts_; }
    // Counts the pixels the scene shades (every pass that passes the depth test), for the
    // benchmark's overdraw figure; each frame reports the one before it, which has finished.
    void set_count_pixels(bool on) { count_pixels_ = on; }
    GpuCache& cache() { return *cache_; }

private:
    struct Item {
        const MeshRenderer* renderer;
        const GpuMesh* gpu;
        glm::mat4 model;
        float distance;  // from the camera to the bounding sphere's centre
        float radius;    // of the bounding sphere
        bool encloses_camera;
        bool mirrored;
    };
    struct Batch {
        const Item* first;
        int start;  // first instance in the frame's instance buffer
        int count;
        bool backdrop;  // one of its instances has the camera inside its bounds
        float order;    // drawing order among its kind: nearest distance, or for backdrops the radius
    };
    void draw_scene(Engine& e, glm::ivec2 size);
    void draw_camera(Engine& e, glm::ivec2 size, const Camera& cam);
    void build_dome();
    // `view_proj` leaves out the camera's position: the sky is infinitely far.
    void draw_sky(Engine& e, const glm::mat4& view_proj, bool orthographic);
    void draw_batch(const Batch& b);
    void draw_particles(Engine& e, const Camera& cam, const glm::mat4& view_proj, const glm::vec3& cam_right,
                        const glm::vec3& cam_up);

    std::unique_ptr<GpuCache> cache_;
    ShaderProgram lit_[2], sky_[2];  // [1]: the textured variant
    ShaderProgram sky_dome_;         // the gradient sky through a perspective camera
    ShaderProgram particle_;
    ShaderProgram* current_lit_ = nullptr;
    unsigned sky_vao_ = 0;
    unsigned dome_vao_ = 0, dome_vbo_[2] = {0, 0};  // directions, indices
    int dome_index_count_ = 0;
    unsigned particle_vao_ = 0, particle_vbo_ = 0;
    std::vector<MeshRenderer*> renderers_;  // kept for its capacity, like the lists below
    std::vector<Camera*> overlays_;
    std::vector<Item> opaque_, transparent_;
    std::vector<Batch> batches_;
    std::vector<float> instance_data_;
    unsigned instance_vbo_[2] = {0, 0};  // [0] the scene camera's, [1] the overlays'
    std::size_t instance_capacity_[2] = {0, 0}, particle_capacity_ = 0;  // bytes of the buffers' storage
    int pass_ = 0;  // which instance buffer the camera being drawn uses
    std::vector<float> particle_data_;
    DrawCounts counts_;
    std::uint64_t frames_ = 0;
    bool count_pixels_ = false;
    unsigned pixel_query_ = 0;
    bool pixel_query_pending_ = false;
};

}  // namespace tf
