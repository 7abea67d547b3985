#pragma once
// An offscreen colour and depth buffer the world is drawn into at a reduced resolution, then
// stretched over the window: at 1080p a software rasteriser cannot shade every pixel in a frame,
// while the UI, drawn afterwards at the window's own resolution, stays sharp.
#include <memory>

#include <glm/glm.hpp>

namespace tf {

class ShaderProgram;

class RenderTarget {
public:
    RenderTarget();
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Binds a target of `size` pixels for drawing, making or remaking it when the size changes.
    void bind(glm::ivec2 size);
    // Stretches it over the default framebuffer of `window` pixels, which stays bound.
    void blit_to_window(glm::ivec2 window);

private:
    void release();

    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;  // colour_ is a texture, depth_ a renderbuffer
    unsigned vao_ = 0;
    std::unique_ptr<ShaderProgram> stretch_;
    glm::ivec2 size_{0};
};

// A render scale made usable: 0.25..1, and 1 for NaN.
float clamp_render_scale(float scale);
// The world's resolution for a window and a render scale (clamped as above).
glm::ivec2 scaled_size(glm::ivec2 window, float scale);

}  // namespace tf
