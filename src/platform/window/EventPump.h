#pragma once
// Turns SDL events into the engine's input state and the window's own requests (quit, full screen,
// screenshot, overlays, focus). The mouse acts as the first touch; game controllers open as they
// are plugged in.
#include <map>

#include <glm/glm.hpp>

union SDL_Event;
struct _SDL_GameController;

namespace tf {

class Input;

struct WindowRequests {
    bool quit = false;
    bool toggle_fullscreen = false;  // F11
    bool screenshot = false;         // F12
    bool toggle_stats = false;       // F3
    bool toggle_inspector = false;   // F1
    bool focus_lost = false;
    bool focus_gained = false;
};

class EventPump {
public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Applies one event. `mouse_taken`: an overlay has the mouse, so presses do not reach the game.
    void feed(const SDL_Event& e, Input& input, WindowRequests& out, bool mouse_taken = false);
    int controllers() const { return static_cast<int>(pads_.size()); }

private:
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    bool controllers_started_ = false;
    bool pointer_down_ = false;
    long long finger_ = -1;  // the touch that acts as the pointer
    glm::vec2 pointer_{0.0f};
};

}  // namespace tf
