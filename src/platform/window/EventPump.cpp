/*
 * Translates SDL events into named keys, buttons and axes on Input, and into request flags for the
 * window's owner. Mouse and touch share one pointer: while a finger is down it drives the pointer,
 * and mouse changes are merely remembered in pointer_ and pointer_down_. Controllers are opened
 * and closed as they come and go, with pads_ owning the handles by instance id. Request flags are
 * only raised here, so the caller has to reset them between uses.
 */
#include "platform/window/EventPump.h"

#include <SDL2/SDL.h>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/window/InputNames.h"

namespace tf {

EventPump::EventPump() {
    // Failure is not fatal: keyboard, mouse and touch work without it, and the flag keeps the
    // destructor from quitting a subsystem that did not start.
    controllers_started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_started_) log::info("no game controller support: {}", SDL_GetError());
}

EventPump::~EventPump() {
    // The pads are closed first, while the subsystem their handles belong to is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (controllers_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::feed(const SDL_Event& e, Input& input, WindowRequests& out, bool mouse_taken) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focus_lost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focus_gained = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // SDL repeats key-down events while a key is held; without this test a held F11 or F3
            // would keep toggling.
            if (down && !e.key.repeat) {
                switch (e.key.keysym.sym) {
                    case SDLK_F11: out.toggle_fullscreen = true; break;
                    case SDLK_F12: out.screenshot = true; break;
                    case SDLK_F3: out.toggle_stats = true; break;
                    case SDLK_F1: out.toggle_inspector = true; break;
                    default: break;
                }
            }
            // The function keys above are passed on to Input as well; keys without a name are
            // dropped.
            std::string name = key_name(e.key.keysym.sym);
            if (!name.empty()) input.set_key(name, down);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL can synthesise mouse events from touches. The finger cases below handle those
            // touches, so taking both would report them twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            if (finger_ < 0) input.set_pointer(pointer_, pointer_down_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Only the press is withheld when the mouse is taken. A release still passes, so a
            // button pressed beforehand does not stay held.
            if (e.type == SDL_MOUSEBUTTONDOWN && mouse_taken) break;
            pointer_down_ = e.type == SDL_MOUSEBUTTONDOWN;
            pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (finger_ < 0) input.set_pointer(pointer_, pointer_down_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down owns the pointer until it lifts. Other fingers are ignored,
            // and one already resting on the screen cannot take over by moving; it needs a new
            // touch.
            if (finger_ >= 0 && e.tfinger.fingerId != finger_) break;
            if (finger_ < 0 && e.type != SDL_FINGERDOWN) break;
            // Finger positions are 0..1 of the window; the pointer is in window pixels.
            int w = 0, h = 0;
            if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
            else if (SDL_Window* focus = SDL_GetMouseFocus()) SDL_GetWindowSize(focus, &w, &h);
            // In a window 1280 wide, a finger at x 0.5 lands on pixel 640.
            glm::vec2 p(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            const bool down = e.type != SDL_FINGERUP;
            // Lifting gives the pointer back to the mouse, after a final update that releases it
            // at the finger's last position.
            finger_ = down ? static_cast<long long>(e.tfinger.fingerId) : -1;
            input.set_pointer(p, down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event SDL passes a device index, but the removal event carries an instance
            // id, so the map is keyed by the instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts opens of the same controller, so this close undoes the extra one and
                // leaves the stored handle valid.
                if (pads_.count(id)) SDL_GameControllerClose(pad);
                else {
                    pads_[id] = pad;
                    log::info("game controller connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // A pulled-out pad must not leave the bike steering or the throttle held.
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    if (const char* n = button_name(static_cast<SDL_GameControllerButton>(b))) input.set_button(n, false);
                for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
                    if (const char* n = axis_name(static_cast<SDL_GameControllerAxis>(a))) input.set_axis(n, 0.0f);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons with no name are skipped, as are such axes below.
            if (const char* n = button_name(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                input.set_button(n, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* n = axis_name(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                input.set_axis(n, axis_value(e.caxis.value));
            break;
        default: break;
    }
}

}  // namespace tf
