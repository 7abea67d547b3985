/*
 * Translates SDL's key, button and axis codes into the fixed names the game's input uses, and
 * scales raw axis readings. The functions keep no state and don't depend on each other. An unknown
 * key gives an empty string, but an unknown button or axis gives a null pointer, so callers must
 * test for the right one.
 */
#include "platform/window/InputNames.h"

#include <SDL2/SDL_keyboard.h>

#include <spdlog/fmt/fmt.h>

namespace tf {

// Keycodes follow the keyboard layout rather than the key's position, and Shift does not change
// them, so letters stay lowercase.
std::string key_name(SDL_Keycode key) {
    // SDL gives letters and digits their ASCII values as keycodes, so the code itself is the
    // one-character name.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return std::string(1, static_cast<char>(key));
    // F1 to F12 have consecutive codes, so F5 is 4 past F1 and gives "f5". F13 and above fall
    // through to the empty name.
    if (key >= SDLK_F1 && key <= SDLK_F12) return fmt::format("f{}", key - SDLK_F1 + 1);
    switch (key) {
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE: return "escape";
        // Both Enter keys share one name, so the game cannot tell them apart.
        case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LSHIFT: return "lshift";
        case SDLK_RSHIFT: return "rshift";
        case SDLK_LCTRL: return "lctrl";
        case SDLK_RCTRL: return "rctrl";
        case SDLK_LALT: return "lalt";
        case SDLK_RALT: return "ralt";
        case SDLK_MINUS: return "minus";
        case SDLK_EQUALS: return "equals";
        case SDLK_COMMA: return "comma";
        case SDLK_PERIOD: return "period";
        case SDLK_DELETE: return "delete";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "pageup";
        case SDLK_PAGEDOWN: return "pagedown";
        default: break;
    }
    return {};
}

// Returns string literals, which the caller may keep and must not free. The default case also
// takes SDL's invalid button value.
const char* button_name(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "a";
        case SDL_CONTROLLER_BUTTON_B: return "b";
        case SDL_CONTROLLER_BUTTON_X: return "x";
        case SDL_CONTROLLER_BUTTON_Y: return "y";
        case SDL_CONTROLLER_BUTTON_BACK: return "back";
        case SDL_CONTROLLER_BUTTON_GUIDE: return "guide";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "ls";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rs";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "lb";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rb";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad_up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad_down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad_left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad_right";
        default: return nullptr;
    }
}

const char* axis_name(SDL_GameControllerAxis a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return "left_x";
        case SDL_CONTROLLER_AXIS_LEFTY: return "left_y";
        case SDL_CONTROLLER_AXIS_RIGHTX: return "right_x";
        case SDL_CONTROLLER_AXIS_RIGHTY: return "right_y";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "trigger_left";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "trigger_right";
        default: return nullptr;
    }
}

// Dividing by 32767 makes full positive travel exactly 1. A raw 16384 gives about 0.5 and 0 stays
// 0. No dead zone is applied, so a stick's small resting offset comes through.
float axis_value(Sint16 raw) {
    // -32768 would give slightly below -1; the range is asymmetric by one step.
    float v = static_cast<float>(raw) / 32767.0f;
    return v < -1.0f ? -1.0f : v;
}

}  // namespace tf
