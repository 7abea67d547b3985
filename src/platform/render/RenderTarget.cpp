/*
 * Holds the world's offscreen framebuffer and draws its colour texture over the window. A frame
 * calls bind(), draws the world, then calls blit_to_window(), which leaves the window's
 * framebuffer bound for what follows. The attachments are remade when the size changes, while the
 * stretch shader and its vertex array are made once.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/ShaderProgram.h"

namespace tf {

float clamp_render_scale(float scale) { return std::clamp(std::isnan(scale) ? 1.0f : scale, 0.25f, 1.0f); }

glm::ivec2 scaled_size(glm::ivec2 window, float scale) {
    const float s = clamp_render_scale(scale);
    // 1366x768 at 0.5 gives 683x384. At least one pixel each way, as a zero-sized attachment would
    // leave the framebuffer incomplete.
    return glm::max(glm::ivec2(glm::round(glm::vec2(window) * s)), glm::ivec2(1));
}

namespace {

// One triangle over the window, each pixel fetching its nearest world pixel: the software
// rasteriser spreads this over its threads, where a framebuffer blit ran on the main thread.
const char* kStretchVs = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kStretchFs = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_world;
out vec4 o_colour;
void main() { o_colour = texture(u_world, v_uv); }
)";

}  // namespace

// Defined here because the header only declares ShaderProgram, and the unique_ptr needs the whole
// type to delete it.
RenderTarget::RenderTarget() = default;

RenderTarget::~RenderTarget() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Clearing the size as well makes the next bind() rebuild.
void RenderTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = colour_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

void RenderTarget::bind(glm::ivec2 size) {
    if (size != size_) {
        release();
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        // One buffer holds both depth and stencil, hence the combined attachment point.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        size_ = size;
    }
    // Needed even when the size is unchanged, since blit_to_window() left the window bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::blit_to_window(glm::ivec2 window) {
    // Done before sampling colour_: reading a texture while drawing into it is undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!stretch_) {
        stretch_ = std::make_unique<ShaderProgram>();
        std::string why;
        if (!stretch_->build(kStretchVs, kStretchFs, &why)) log::error("render scale: the stretch shader: {}", why);
        // The core profile refuses to draw without a vertex array, even though the shader uses
        // only gl_VertexID.
        glGenVertexArrays(1, &vao_);
    }
    // Nearest: a filtered stretch reads four world pixels for every window pixel, and the world's
    // flat facets take the blockier edges well.
    glViewport(0, 0, window.x, window.y);
    // State left by the scene could reject, blend or cut the triangle, which must replace every
    // window pixel.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    stretch_->use();
    stretch_->set("u_world", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace tf
