#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string_view> MakeKeyNames() {
    std::vector<std::string_view> names = {"Escape", "Backspace", "Return", "Tab",  "Space",    "Delete",
                                           "Up",     "Down",      "Left",   "Right", "Home",    "End",
                                           "PageUp", "PageDown",  "Insert", "Menu"};
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view kDigits = "0123456789";
    for (size_t i = 0; i < kLetters.size(); ++i) names.push_back(kLetters.substr(i, 1));
    for (size_t i = 0; i < kDigits.size(); ++i) names.push_back(kDigits.substr(i, 1));
    static constexpr std::string_view kFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};
    names.insert(names.end(), std::begin(kFunctionKeys), std::end(kFunctionKeys));
    return names;
}
}  // namespace

const std::vector<std::string_view>& InputState::KeyNames() {
    static const std::vector<std::string_view> names = MakeKeyNames();
    return names;
}

bool InputState::IsKeyName(std::string_view name) {
    const auto& names = KeyNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void InputState::QueueKey(std::string_view name, bool down) {
    auto it = keys_.find(name);
    if (it == keys_.end()) it = keys_.emplace(std::string(name), Button{}).first;
    it->second.queued.push_back(down);
}

void InputState::QueueKeyPress(std::string_view name) {
    QueueKey(name, true);
    QueueKey(name, false);
}

void InputState::QueuePointer(bool down) { pointer_.queued.push_back(down); }

void InputState::Button::Latch() {
    changed = false;
    // A queued change that repeats the current state is no change; take the next real one.
    while (!queued.empty()) {
        const bool next = queued.front();
        queued.pop_front();
        if (next != held) {
            held = next;
            changed = true;
            return;
        }
    }
}

void InputState::Latch() {
    for (auto& [name, key] : keys_) key.Latch();
    pointer_.Latch();
}

const InputState::Button* InputState::Find(std::string_view name) const {
    auto it = keys_.find(name);
    return it == keys_.end() ? nullptr : &it->second;
}

bool InputState::KeyHeld(std::string_view name) const {
    const Button* key = Find(name);
    return key && key->held;
}

bool InputState::KeyWentDown(std::string_view name) const {
    const Button* key = Find(name);
    return key && key->held && key->changed;
}

bool InputState::KeyWentUp(std::string_view name) const {
    const Button* key = Find(name);
    return key && !key->held && key->changed;
}

}  // namespace engine
