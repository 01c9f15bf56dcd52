#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

void InputState::QueueKey(Key key, bool down) {
    if (key == Key::Unknown || key >= Key::Count) return;
    keys_[static_cast<size_t>(key)].queued.push_back(down);
}

void InputState::QueueKeyPress(Key key) {
    QueueKey(key, true);
    QueueKey(key, false);
}

void InputState::QueuePointer(bool down) { pointer_.queued.push_back(down); }

void InputState::QueueWheel(Vec2 turns) {
    pending_.wheel.x += turns.x;
    pending_.wheel.y += turns.y;
}

bool InputState::HasPending() const {
    if (pointer_.HasPending() || !pending_.text.empty() || pending_.wheel != Vec2{} ||
        pending_.position != latched_.position)
        return true;
    return std::any_of(keys_.begin(), keys_.end(), [](const Button& key) { return key.HasPending(); });
}

bool InputState::AnyButtonHeld() const {
    if (withheld_) return false;
    return pointer_.held || std::any_of(keys_.begin(), keys_.end(), [](const Button& key) { return key.held; });
}

void InputState::Button::Latch() {
    changed = false;
    // A queued change that repeats the current state is no change; take the next real one.
    while (next < queued.size()) {
        const bool down = queued[next++];
        if (down != held) {
            held = down;
            changed = true;
            break;
        }
    }
    if (next == queued.size()) {
        queued.clear();
        next = 0;
    }
}

void InputState::Latch() {
    withheld_ = false;
    for (Button& key : keys_) key.Latch();
    pointer_.Latch();
    latched_.position = pending_.position;
    latched_.wheel = pending_.wheel;
    pending_.wheel = Vec2{};
    // Swapped, not copied: both buffers keep their room, so typing allocates nothing once warmed up.
    latched_.text.swap(pending_.text);
    pending_.text.clear();
}

}  // namespace engine
