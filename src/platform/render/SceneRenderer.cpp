#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/Engine.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Light.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEmitter.h"
#include "platform/looks/SceneLooks.h"
#include "platform/render/ViewMath.h"

namespace tf {
namespace {

// Lighting and fog are worked out per vertex: the low-poly look does not need more, and on a
// software rasteriser the per-pixel work is what limits the frame rate. The vertex folds colour,
// light and fog into one multiplier and one addition, so a pixel costs a texture fetch and a
// multiply-add. Back faces are always culled, so only the front face's light is needed.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;          // per instance (locations 3-6)
layout(location = 7) in mat3 a_normal_matrix;  // per instance (locations 7-9)
layout(location = 10) in vec4 a_colour;        // the model's own paint; white for plain meshes
uniform mat4 u_view_proj;
uniform vec2 u_tiling;
uniform int u_unlit;
uniform vec3 u_colour;
uniform vec3 u_emission;
uniform vec3 u_to_sun;
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_camera_pos;
uniform int u_fog_mode;   // -1 off, 0 linear, 1 exp, 2 exp2
uniform float u_fog_density;
uniform float u_fog_start;
uniform float u_fog_end;
uniform vec3 u_fog_colour;
out vec2 v_uv;
out vec3 v_mul;  // colour x light x fog
out vec3 v_add;  // emission x fog + fog colour x (1 - fog)
out float v_alpha;
void main() {
    vec4 w = a_model * vec4(a_pos, 1.0);
    vec3 n = normalize(a_normal_matrix * a_normal);
    v_uv = a_uv * u_tiling;
    vec3 light = vec3(1.0);
    float fog = 1.0;  // 1: no fog
    if (u_unlit != 1) {
        // Sky above, ground bounce below, and the sun wrapped a little past the terminator: faces
        // side-on to the sun stay readable, so dark-painted models keep their shapes.
        light = u_ambient * mix(0.8, 1.1, n.y * 0.5 + 0.5) +
                u_sun_colour * clamp(dot(n, u_to_sun) * 0.8 + 0.2, 0.0, 1.0);
        float d = distance(w.xyz, u_camera_pos);
        if (u_fog_mode == 0) fog = clamp((u_fog_end - d) / max(u_fog_end - u_fog_start, 0.001), 0.0, 1.0);
        else if (u_fog_mode == 1) fog = exp(-u_fog_density * d);
        else if (u_fog_mode == 2) fog = exp(-(u_fog_density * d) * (u_fog_density * d));
    }
    v_mul = u_colour * a_colour.rgb * light * fog;
    v_alpha = a_colour.a;
    v_add = u_emission * fog + u_fog_colour * (1.0 - fog);
    gl_Position = u_view_proj * w;
}
)";

// TEXTURED is defined for materials with a main texture; the others skip the fetch.
const char* kLitFs = R"(
in vec2 v_uv;
in vec3 v_mul;
in vec3 v_add;
in float v_alpha;
uniform sampler2D u_tex;
uniform float u_alpha;
out vec4 o_colour;
void main() {
#ifdef TEXTURED
    vec4 t = texture(u_tex, v_uv);
    o_colour = vec4(t.rgb * v_mul + v_add, t.a * u_alpha * v_alpha);
#else
    o_colour = vec4(v_mul + v_add, u_alpha * v_alpha);
#endif
}
)";

// One triangle covering the screen at the far plane, drawn after opaque geometry so only the
// pixels nothing covers are shaded. Rays through a perspective camera are linear in screen space,
// so the vertex shader works them out and the pixels only normalise.
const char* kSkyVs = R"(#version 330 core
uniform mat4 u_inv_view_proj;  // without the camera's position
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far_point = u_inv_view_proj * vec4(p, 1.0, 1.0);
    vec4 near_point = u_inv_view_proj * vec4(p, -1.0, 1.0);
    v_dir = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// TEXTURED picks the equirectangular texture over the gradient at compile time: a software
// rasteriser runs both sides of a branch on a uniform, and the texture side is the dear one.
const char* kSkyFs = R"(
in vec3 v_dir;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform sampler2D u_tex;
uniform vec4 u_tint;
uniform float u_fog;  // how much fog colour reaches the horizon; 0 without fog
uniform vec3 u_fog_colour;
out vec4 o_colour;
void main() {
    vec3 dir = normalize(v_dir);
#ifdef TEXTURED
    vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    vec3 c = (texture(u_tex, uv) * u_tint).rgb;
#else
    vec3 c = mix(u_horizon.rgb, dir.y >= 0.0 ? u_top.rgb : u_bottom.rgb, sqrt(abs(dir.y)));
#endif
    // The fog colour takes over towards the horizon so distant ground meets the sky.
    float h = 1.0 - abs(dir.y);
    h *= h; h *= h; h *= h;
    o_colour = vec4(mix(c, u_fog_colour, h * u_fog), 1.0);
}
)";

// The gradient sky seen through a perspective camera: a dome around the camera whose vertices
// carry the sky's colour for their direction, pushed to the far plane. Worked out per pixel the
// gradient (a normalise, a square root, two blends) was a quarter of a 720p frame on a software
// rasteriser; per vertex a pixel only stores what it is given. The rings crowd towards the horizon,
// where the colour changes fastest, so the blend between them follows the curve.
const char* kSkyDomeVs = R"(#version 330 core
layout(location = 0) in vec3 a_dir;
uniform mat4 u_view_proj;  // without the camera's position
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_bottom;
uniform float u_fog;
uniform vec3 u_fog_colour;
out vec3 v_colour;
void main() {
    float y = a_dir.y;
    vec3 c = mix(u_horizon.rgb, y >= 0.0 ? u_top.rgb : u_bottom.rgb, sqrt(abs(y)));
    float h = 1.0 - abs(y);
    h *= h; h *= h; h *= h;
    v_colour = mix(c, u_fog_colour, h * u_fog);
    gl_Position = (u_view_proj * vec4(a_dir, 1.0)).xyww;
}
)";

const char* kSkyDomeFs = R"(#version 330 core
in vec3 v_colour;
out vec4 o_colour;
void main() { o_colour = vec4(v_colour, 1.0); }
)";

// Rings from straight down to straight up, spaced evenly in the square root of the height (the
// gradient's own measure), each of kDomeSegments vertices around.
constexpr int kDomeRingsEachWay = 12, kDomeSegments = 16;

const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 a_centre;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in float a_size;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_colour;
void main() {
    vec3 p = a_centre + (u_right * a_corner.x + u_up * a_corner.y) * (a_size * 0.5);
    v_corner = a_corner;
    v_colour = a_colour;
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

const char* kParticleFs = R"(#version 330 core
in vec2 v_corner;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(v_corner));
    if (edge <= 0.0) discard;
    o_colour = vec4(v_colour.rgb, v_colour.a * edge);
}
)";

constexpr int kParticleFloats = 10;
constexpr int kInstanceFloats = 16 + 9;  // model matrix, normal matrix

// Streams a frame's data into a buffer, making its storage anew only when it must grow: the driver
// allocates for every new storage, and the previous frame is finished before this one uploads.
void upload(unsigned buffer, std::size_t& capacity, const std::vector<float>& data) {
    const std::size_t bytes = data.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

bool build_variant(ShaderProgram& p, const char* vs, const char* fs, bool textured, std::string* why) {
    const std::string f = std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") + fs;
    return p.build(vs, f.c_str(), why);
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
    if (dome_vao_) glDeleteVertexArrays(1, &dome_vao_);
    if (dome_vbo_[0]) glDeleteBuffers(2, dome_vbo_);
    if (particle_vao_) glDeleteVertexArrays(1, &particle_vao_);
    if (particle_vbo_) glDeleteBuffers(1, &particle_vbo_);
    if (instance_vbo_[0]) glDeleteBuffers(2, instance_vbo_);
    if (pixel_query_) glDeleteQueries(1, &pixel_query_);
}

bool SceneRenderer::init(std::string* error) {
    std::string why;
    bool ok = particle_.build(kParticleVs, kParticleFs, &why) && sky_dome_.build(kSkyDomeVs, kSkyDomeFs, &why);
    for (int t = 0; t < 2 && ok; ++t)
        ok = build_variant(lit_[t], kLitVs, kLitFs, t == 1, &why) && build_variant(sky_[t], kSkyVs, kSkyFs, t == 1, &why);
    if (!ok) {
        if (error) *error = "renderer shaders: " + why;
        return false;
    }
    cache_ = std::make_unique<GpuCache>();
    glGenVertexArrays(1, &sky_vao_);
    build_dome();
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    glGenBuffers(2, instance_vbo_);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::draw(Engine& e, glm::ivec2 size) {
    const long long last_pixels = counts_.pixels;
    counts_ = DrawCounts{};
    counts_.pixels = last_pixels;
    if (pixel_query_pending_) {
        GLuint64 n = 0;
        glGetQueryObjectui64v(pixel_query_, GL_QUERY_RESULT, &n);
        counts_.pixels = static_cast<long long>(n);
        pixel_query_pending_ = false;
    }
    if (count_pixels_) {
        if (!pixel_query_) glGenQueries(1, &pixel_query_);
        glBeginQuery(GL_SAMPLES_PASSED, pixel_query_);
    }
    draw_scene(e, size);
    if (count_pixels_) {
        glEndQuery(GL_SAMPLES_PASSED);
        pixel_query_pending_ = true;
    }
}

void SceneRenderer::draw_scene(Engine& e, glm::ivec2 size) {
    if (++frames_ % 120 == 0) cache_->sweep();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* cam = Camera::active(e);
    if (!cam || size.x <= 0 || size.y <= 0) return;
    e.find_all(renderers_);
    pass_ = 0;
    draw_camera(e, size, *cam);
    // Overlays (a mini-map) go over the scene in their own rectangles, each with its own depth.
    // They write their instances to a buffer of their own: rewriting the one the scene's draws
    // still read would make the driver wait for them or copy it.
    Camera::overlays(e, cam, overlays_);
    pass_ = 1;
    for (Camera* overlay : overlays_) draw_camera(e, size, *overlay);
}

void SceneRenderer::draw_camera(Engine& e, glm::ivec2 size, const Camera& camera) {
    const Camera* cam = &camera;
    const glm::vec4 vp = glm::clamp(cam->viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    glm::ivec4 px(static_cast<int>(vp.x * size.x), static_cast<int>(vp.y * size.y),
                  std::max(1, static_cast<int>(vp.z * size.x)), std::max(1, static_cast<int>(vp.w * size.y)));
    glViewport(px.x, px.y, px.z, px.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(px.x, px.y, px.z, px.w);
    if (pass_ == 1) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);  // an overlay sees nothing of the scene under it
    }

    const float aspect = static_cast<float>(px.z) / static_cast<float>(px.w);
    const glm::vec3 eye = cam->object().position();
    const glm::quat rot = cam->object().rotation();
    const glm::mat4 view = gl_view_matrix(eye, rot);
    SceneLooks& looks = scene_looks(e);
    const Fog& fog = looks.fog;
    // Nothing past the fog's reach shows, so it is neither drawn nor even sent: the far plane
    // culls it and keeps the depth buffer's precision where things are seen.
    const glm::mat4 proj = cam->orthographic ? gl_orthographic(cam->ortho_size, aspect, cam->near_clip, cam->far_clip)
                                             : gl_projection(cam->fov, aspect, cam->near_clip, fog_far_distance(fog, cam->far_clip));
    const glm::mat4 view_proj = proj * view;

    if (!cam->clear_to_sky) {
        glClearColor(cam->clear_colour.r, cam->clear_colour.g, cam->clear_colour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Gather what is visible.
    opaque_.clear();
    transparent_.clear();
    Frustum frustum(view_proj);
    for (MeshRenderer* r : renderers_) {
        if (!r->drawn() || !cam->draws_layer(r->object().layer())) continue;
        const GpuMesh* g = cache_->mesh(r->mesh);
        if (!g) continue;
        glm::mat4 model = r->world_matrix();
        glm::vec3 centre = glm::vec3(model * glm::vec4(g->centre, 1.0f));
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
        if (!frustum.sphere_visible(centre, g->radius * scale)) {
            ++counts_.culled;
            continue;
        }
        const float radius = g->radius * scale, distance = glm::distance(centre, eye);
        Item it{r, g, model, distance, radius, distance < radius, glm::determinant(glm::mat3(model)) < 0.0f};
        const Material* m = r->material.get();
        if (m && (m->transparent || m->colour.a < 0.999f)) transparent_.push_back(it);
        else opaque_.push_back(it);
    }
    // Opaque things that share a mesh, a material and a winding draw as one instanced batch (a
    // software rasteriser pays dearly per draw); transparent ones go one by one, back to front.
    // Inside a batch the nearest instance goes first.
    auto key = [](const Item& i) { return std::make_tuple(i.gpu, i.renderer->material.get(), i.mirrored); };
    std::sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) {
        const auto ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a.distance < b.distance;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    batches_.clear();
    instance_data_.clear();
    auto add_instance = [&](const Item& it) {
        const float* m = &it.model[0][0];
        instance_data_.insert(instance_data_.end(), m, m + 16);
        glm::mat3 n = glm::inverseTranspose(glm::mat3(it.model));
        const float* nf = &n[0][0];
        instance_data_.insert(instance_data_.end(), nf, nf + 9);
    };
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        const Item& it = opaque_[i];
        if (i == 0 || key(it) != key(opaque_[i - 1])) batches_.push_back({&it, static_cast<int>(i), 0, false, it.distance});
        Batch& b = batches_.back();
        ++b.count;
        // The camera inside an object's bounds marks a backdrop: the ground, a road, a wall.
        if (it.encloses_camera && !b.backdrop) b.backdrop = true, b.order = 0.0f;
        if (b.backdrop) b.order = std::max(b.order, it.radius);
        add_instance(it);
    }
    const std::size_t opaque_batches = batches_.size();
    // Opaque batches front to back, so the depth test turns away hidden pixels before they are
    // shaded. Backdrops come after the props standing on them, the smaller first: a road lies on
    // the terrain, and both lie under everything else.
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        return a.backdrop != b.backdrop ? b.backdrop : a.order < b.order;
    });
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
        batches_.push_back({&transparent_[i], static_cast<int>(opaque_.size() + i), 1, false, 0.0f});
        add_instance(transparent_[i]);
    }
    upload(instance_vbo_[pass_], instance_capacity_[pass_], instance_data_);

    const Light* sun = Light::sun(e);
    for (ShaderProgram& lit : lit_) {
        lit.use();
        lit.set("u_view_proj", view_proj);
        lit.set("u_tex", 0);
        lit.set("u_camera_pos", eye);
        lit.set("u_ambient", glm::vec3(looks.ambient));
        lit.set("u_to_sun", sun ? -glm::normalize(sun->direction()) : glm::vec3(0.0f, 1.0f, 0.0f));
        lit.set("u_sun_colour", sun ? glm::vec3(sun->colour) * sun->intensity : glm::vec3(0.0f));
        lit.set("u_fog_mode", fog.enabled ? static_cast<int>(fog.mode) : -1);
        lit.set("u_fog_colour", glm::vec3(fog.colour));
        lit.set("u_fog_density", fog.density);
        lit.set("u_fog_start", fog.start);
        lit.set("u_fog_end", fog.end);
    }
    current_lit_ = nullptr;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t b = 0; b < opaque_batches; ++b) draw_batch(batches_[b]);
    if (cam->clear_to_sky) {
        draw_sky(e, proj * gl_view_matrix(glm::vec3(0.0f), rot), cam->orthographic);
        current_lit_ = nullptr;
        glEnable(GL_CULL_FACE);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (std::size_t b = opaque_batches; b < batches_.size(); ++b) draw_batch(batches_[b]);

    glm::mat3 cam_rot = glm::mat3_cast(glm::normalize(rot));
    draw_particles(e, *cam, view_proj, cam_rot[0], cam_rot[1]);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glViewport(0, 0, size.x, size.y);
}

void SceneRenderer::build_dome() {
    std::vector<float> dirs;
    std::vector<std::uint32_t> idx;
    const int rings = 2 * kDomeRingsEachWay + 1;
    for (int r = 0; r < rings; ++r) {
        const float s = static_cast<float>(r - kDomeRingsEachWay) / kDomeRingsEachWay;
        const float y = s * std::abs(s), across = std::sqrt(std::max(0.0f, 1.0f - y * y));
        for (int j = 0; j < kDomeSegments; ++j) {
            const float a = 6.2831853f * static_cast<float>(j) / kDomeSegments;
            dirs.insert(dirs.end(), {across * std::cos(a), y, across * std::sin(a)});
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int j = 0; j < kDomeSegments; ++j) {
            const auto a = static_cast<std::uint32_t>(r * kDomeSegments + j);
            const auto b = static_cast<std::uint32_t>(r * kDomeSegments + (j + 1) % kDomeSegments);
            idx.insert(idx.end(), {a, b, b + kDomeSegments, a, b + kDomeSegments, a + kDomeSegments});
        }
    dome_index_count_ = static_cast<int>(idx.size());
    glGenVertexArrays(1, &dome_vao_);
    glGenBuffers(2, dome_vbo_);
    glBindVertexArray(dome_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, dome_vbo_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(float)), dirs.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dome_vbo_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

void SceneRenderer::draw_sky(Engine& e, const glm::mat4& view_proj, bool orthographic) {
    SceneLooks& looks = scene_looks(e);
    std::shared_ptr<Material> sky = looks.sky ? looks.sky : SceneLooks::default_sky();
    const bool textured = sky->main_texture() != nullptr;
    // An orthographic camera's rays are all one direction, which a dome around it cannot show.
    const bool dome = !textured && !orthographic;
    ShaderProgram& p = dome ? sky_dome_ : sky_[textured ? 1 : 0];
    p.use();
    if (dome) p.set("u_view_proj", view_proj);
    else p.set("u_inv_view_proj", glm::inverse(view_proj));
    const glm::vec4 horizon = sky->colour_property("horizon", glm::vec4(0.80f, 0.88f, 0.96f, 1.0f));
    p.set("u_top", sky->colour_property("top", glm::vec4(0.25f, 0.45f, 0.80f, 1.0f)));
    p.set("u_horizon", horizon);
    p.set("u_bottom", sky->colour_property("bottom", horizon * 0.6f));
    p.set("u_tint", sky->colour);
    p.set("u_fog", looks.fog.enabled ? 0.85f : 0.0f);
    p.set("u_fog_colour", glm::vec3(looks.fog.colour));
    p.set("u_tex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textured ? cache_->texture(sky->main_texture()) : cache_->white_texture());
    // At the far plane with LEQUAL: only where no geometry was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (dome) {
        glBindVertexArray(dome_vao_);
        glDrawElements(GL_TRIANGLES, dome_index_count_, GL_UNSIGNED_INT, nullptr);
    } else {
        glBindVertexArray(sky_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDepthMask(GL_TRUE);
    ++counts_.draw_calls;
}

void SceneRenderer::draw_batch(const Batch& b) {
    const Item& it = *b.first;
    const Material* m = it.renderer->material.get();
    static const Material fallback;
    if (!m) m = &fallback;
    const unsigned tex = cache_->texture(m->main_texture());
    ShaderProgram& lit = lit_[tex != cache_->white_texture() ? 1 : 0];
    if (current_lit_ != &lit) {
        lit.use();
        current_lit_ = &lit;
    }
    lit.set("u_colour", glm::vec3(m->colour));
    lit.set("u_alpha", m->colour.a);
    lit.set("u_tiling", m->tiling);
    lit.set("u_unlit", m->unlit ? 1 : 0);
    lit.set("u_emission", glm::vec3(m->colour_property("_EmissionColor")));
    glBindTexture(GL_TEXTURE_2D, tex);
    // A mirroring transform (negative scale) turns the winding around.
    glFrontFace(it.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(it.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_[pass_]);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(b.start) * kInstanceFloats * sizeof(float);
    for (int c = 0; c < 7; ++c) {
        const GLuint loc = 3 + c;
        const std::size_t offset = base + (c < 4 ? c * 4 : 16 + (c - 4) * 3) * sizeof(float);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(loc, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, it.gpu->index_count, GL_UNSIGNED_INT, nullptr, b.count);
    ++counts_.draw_calls;
    counts_.meshes += b.count;
    counts_.triangles += static_cast<long long>(it.gpu->index_count / 3) * b.count;
}

void SceneRenderer::draw_particles(Engine& e, const Camera& cam, const glm::mat4& view_proj, const glm::vec3& right,
                                   const glm::vec3& up) {
    particle_data_.clear();
    static const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    e.visit_all<ParticleEmitter>([&](ParticleEmitter& pe) {
        if (!cam.draws_layer(pe.object().layer())) return;
        for (const Particle& p : pe.particles()) {
            const glm::vec4 colour = pe.colour_of(p);
            const float size = pe.size_of(p);
            if (colour.a <= 0.0f || size <= 0.0f) continue;
            for (const auto& c : corners) {
                particle_data_.insert(particle_data_.end(), {p.position.x, p.position.y, p.position.z, c[0], c[1], size,
                                                             colour.r, colour.g, colour.b, colour.a});
            }
            ++counts_.particles;
        }
    });
    if (particle_data_.empty()) return;
    particle_.use();
    particle_.set("u_view_proj", view_proj);
    particle_.set("u_right", right);
    particle_.set("u_up", up);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particle_vao_);
    upload(particle_vbo_, particle_capacity_, particle_data_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particle_data_.size() / kParticleFloats));
    ++counts_.draw_calls;
}

}  // namespace tf
