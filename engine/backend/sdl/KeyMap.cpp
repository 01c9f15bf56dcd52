/*
 * Turns an SDL keysym into the game's Key by trying three rules in turn: the scancode table for
 * digits, the run of letter keycodes, then the keycode table for the rest. The first match wins,
 * and nothing is kept between calls.
 */
#include "engine/backend/sdl/KeyMap.h"

#include <utility>

namespace engine::sdl {

namespace {

// The number row and the keypad give the same Key, so callers cannot tell them apart, and Num Lock
// makes no difference to a scancode.
constexpr std::pair<SDL_Scancode, Key> kByPlace[] = {
    {SDL_SCANCODE_1, Key::Digit1},  {SDL_SCANCODE_2, Key::Digit2},  {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},  {SDL_SCANCODE_5, Key::Digit5},  {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},  {SDL_SCANCODE_8, Key::Digit8},  {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_0, Key::Digit0},  {SDL_SCANCODE_KP_1, Key::Digit1}, {SDL_SCANCODE_KP_2, Key::Digit2},
    {SDL_SCANCODE_KP_3, Key::Digit3}, {SDL_SCANCODE_KP_4, Key::Digit4}, {SDL_SCANCODE_KP_5, Key::Digit5},
    {SDL_SCANCODE_KP_6, Key::Digit6}, {SDL_SCANCODE_KP_7, Key::Digit7}, {SDL_SCANCODE_KP_8, Key::Digit8},
    {SDL_SCANCODE_KP_9, Key::Digit9}, {SDL_SCANCODE_KP_0, Key::Digit0},
};

constexpr std::pair<SDL_Keycode, Key> kByMeaning[] = {
    {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return}, {SDLK_TAB, Key::Tab}, {SDLK_SPACE, Key::Space},
    {SDLK_DELETE, Key::Delete}, {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right}, {SDLK_HOME, Key::Home}, {SDLK_END, Key::End}, {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_INSERT, Key::Insert}, {SDLK_MENU, Key::Menu},
    {SDLK_APPLICATION, Key::Menu}, {SDLK_F1, Key::F1}, {SDLK_F2, Key::F2}, {SDLK_F3, Key::F3}, {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5}, {SDLK_F6, Key::F6}, {SDLK_F7, Key::F7}, {SDLK_F8, Key::F8}, {SDLK_F9, Key::F9},
    {SDLK_F10, Key::F10}, {SDLK_F11, Key::F11}, {SDLK_F12, Key::F12},
};

}  // namespace

Key KeyOf(const SDL_Keysym& key) {
    // Places go first: on a French layout the 1 key's keycode is '&', which neither later rule
    // would match.
    for (const auto& [code, ours] : kByPlace)
        if (key.scancode == code) return ours;
    // Needs Key::A to Key::Z to be consecutive and in alphabetical order: SDLK_c is SDLK_a + 2, so
    // it becomes Key::A + 2.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(key.sym - SDLK_a));
    for (const auto& [code, ours] : kByMeaning)
        if (key.sym == code) return ours;
    return Key::Unknown;
}

}  // namespace engine::sdl
