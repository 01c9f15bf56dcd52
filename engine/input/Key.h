#pragma once
// The keys the game knows, as codes, with the names front ends and scripts use for them ("Escape", "A", "7", "F1").
// A front end maps its own key codes onto these; a key it cannot map is Key::Unknown and reaches nobody.
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
    Unknown,
    Escape, Backspace, Return, Tab, Space, Delete, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Menu,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// "Escape", "A", "0", "F12"; "" for Key::Unknown.
std::string_view KeyName(Key key);
// The key of a name (exact spelling); Key::Unknown for any other text.
Key KeyFromName(std::string_view name);
// Every key's name in code order, Key::Unknown's left out.
std::span<const std::string_view> KeyNames();

}  // namespace engine
