/*
 * Opens an SDL window with an OpenGL 3.3 core context, trying the real display first and the
 * offscreen driver when that fails or is asked for. Window::open makes each attempt with
 * start_video and then try_open, and hands the resulting window and context to the Window object,
 * whose destructor frees them. After that offscreen_ steers the rest: set_fullscreen and set_vsync
 * do nothing offscreen, and swap waits for the GL to finish.
 */
#include "platform/window/Window.h"

#include <cmath>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace tf {

glm::ivec2 requested_window_size(const WindowOptions& o) {
    glm::ivec2 s = o.size;
    // The width follows from the height alone: 720 gives 720 * 19.5 / 9 = 1560, whatever width was
    // asked for.
    if (o.phone) s.x = static_cast<int>(std::lround(s.y * 19.5 / 9.0));
    return glm::max(s, glm::ivec2(16));
}

bool no_display_available() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return !(x && *x) && !(w && *w);
}

namespace {

// Creates window + context on the current video driver, or returns false with the reason.
bool try_open(const WindowOptions& o, SDL_Window** win, SDL_GLContext* ctx, std::string* why) {
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    glm::ivec2 size = requested_window_size(o);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    *win = SDL_CreateWindow("Trailfire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!*win) {
        *why = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    *ctx = SDL_GL_CreateContext(*win);
    if (!*ctx) {
        *why = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        // The window goes too, so a failed attempt leaves only the video subsystem for the caller
        // to shut down.
        SDL_DestroyWindow(*win);
        *win = nullptr;
        return false;
    }
    return true;
}

bool start_video(bool offscreen, std::string* why) {
    // SDL picks its driver during the init below, so the hint has to be in place by then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : "");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, bool offscreen, std::string* error) {
    std::unique_ptr<Window> w(new Window());
    std::string why;
    SDL_Window* win = nullptr;
    SDL_GLContext ctx = nullptr;
    bool ok = false;
    if (!offscreen) {
        ok = start_video(false, &why) && try_open(options, &win, &ctx, &why);
        if (!ok) {
            log::warn("{}; drawing offscreen instead", why);
            // Were video left running, the second start would keep the current driver and the new
            // hint would have no effect.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    if (!ok) {
        offscreen = true;
        // A failure here overwrites the first reason, which is already logged; `error` receives
        // the offscreen one.
        ok = start_video(true, &why) && try_open(options, &win, &ctx, &why);
        if (!ok) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (error) *error = why;
            return nullptr;
        }
    }
    // `w` takes ownership before the version check, so the early return there frees everything
    // through the destructor.
    w->video_started_ = true;
    w->window_ = win;
    w->context_ = ctx;
    w->offscreen_ = offscreen;
    w->fullscreen_ = options.fullscreen;
    if (epoxy_gl_version() < 33) {
        if (error) *error = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    // Offscreen has no display to wait for; vsync would only be ignored there.
    if (!offscreen && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        log::info("vsync unavailable: {}", SDL_GetError());
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->renderer_name_ = std::string(r ? r : "?") + " / " + (v ? v : "?");
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::set_fullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    // The flag changes only on success, so fullscreen() keeps reporting the real state after a
    // failed switch.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    else log::warn("cannot switch full screen: {}", SDL_GetError());
}

void Window::set_vsync(bool on) {
    if (offscreen_) return;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) log::info("cannot switch vsync {}: {}", on ? "on" : "off", SDL_GetError());
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    // A pbuffer has nothing to present, so its swap never flushes: without waiting here the
    // software driver queues every frame's commands and their buffers, and memory grows without
    // bound. Nothing paces an offscreen run, so waiting costs it nothing.
    if (offscreen_) glFinish();
}

}  // namespace tf
