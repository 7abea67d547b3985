#pragma once
// Names the game's input uses for SDL keys and game controller buttons and axes: keys by lowercase
// name ("a", "space", "lshift", "f1"), buttons and axes as the Input contract lists them.
#include <string>

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

namespace tf {

// Empty for keys the game has no name for.
std::string key_name(SDL_Keycode key);
const char* button_name(SDL_GameControllerButton button);  // nullptr when unnamed
const char* axis_name(SDL_GameControllerAxis axis);        // nullptr when unnamed
// SDL axis values (-32768..32767) to -1..1.
float axis_value(Sint16 raw);

}  // namespace tf
