/*
 * Turns key codes into names and names back into codes through one table. Entry 0 holds the name
 * of code 1, since Key::Unknown has code 0 and no entry, so the table must stay in the
 * enumeration's order.
 */
#include "engine/input/Key.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// In the order of the enumeration, from Escape on.
constexpr std::array<std::string_view, kKeyCount - 1> kNames = {
    "Escape", "Backspace", "Return", "Tab", "Space", "Delete", "Up", "Down", "Left", "Right", "Home", "End",
    "PageUp", "PageDown", "Insert", "Menu",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

}  // namespace

std::string_view KeyName(Key key) {
    const size_t code = static_cast<size_t>(key);
    // Both ends are checked before the shift by one: code 0 would wrap around.
    return code == 0 || code >= kKeyCount ? std::string_view() : kNames[code - 1];
}

Key KeyFromName(std::string_view name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    // Position 0, "Escape", becomes code 1.
    return found == kNames.end() || name.empty() ? Key::Unknown : static_cast<Key>(found - kNames.begin() + 1);
}

std::span<const std::string_view> KeyNames() { return kNames; }

}  // namespace engine
