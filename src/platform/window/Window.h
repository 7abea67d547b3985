#pragma once
// The game's window and its OpenGL 3.3 core context. With no display (or when asked) it uses SDL's
// offscreen driver, which draws through EGL into a pbuffer with Mesa's software renderer: the same
// renderer runs, only nothing is shown.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/Runner.h"

struct SDL_Window;

namespace tf {

// The window size the options ask for: --phone keeps the height and makes it 19.5:9 landscape.
glm::ivec2 requested_window_size(const WindowOptions& options);
// True when there is no display to open a window on.
bool no_display_available();

class Window {
public:
    // Opens the window and its context; offscreen forces the offscreen driver. When a real display
    // fails, it falls back to offscreen by itself. Returns nullptr with the reason in `error`.
    static std::unique_ptr<Window> open(const WindowOptions& options, bool offscreen, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 size() const;  // drawable pixels
    bool offscreen() const { return offscreen_; }
    bool fullscreen() const { return fullscreen_; }
    void set_fullscreen(bool on);
    void set_vsync(bool on);  // nothing to wait for offscreen
    void swap();
    SDL_Window* sdl() const { return window_; }
    void* gl_context() const { return context_; }
    const std::string& renderer_name() const { return renderer_name_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool video_started_ = false;
    std::string renderer_name_;
};

}  // namespace tf
