#pragma once
// SDL's keys as the game's. Digits go by where they are on the keyboard (the scancode), so the number row presses
// the digit keys whatever the layout (an Arabic layout puts other characters there); the keypad's digits count too.
// Every other key goes by what it means in the layout (the keycode); the Android back key is Escape.
#include <SDL.h>

#include "engine/input/Key.h"

namespace engine::sdl {

Key KeyOf(const SDL_Keysym& key);

}  // namespace engine::sdl
