#pragma once
// The keys and the primary pointer button as the game sees them during a frame. Front ends queue changes whenever they
// learn of them; the engine's input phase latches them, one change per key per frame, so a key pressed and released
// between two frames is still seen down for one frame and up in the next.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputState {
public:
    // Key names as the front ends report them ("Escape", "Backspace", "Return", "A", "7", "F1", ...).
    static bool IsKeyName(std::string_view name);
    static const std::vector<std::string_view>& KeyNames();

    void QueueKey(std::string_view name, bool down);
    // Down in the next frame, up in the one after it.
    void QueueKeyPress(std::string_view name);
    void QueuePointer(bool down);

    // The input phase: applies the next queued change of each key and of the pointer.
    void Latch();

    bool KeyHeld(std::string_view name) const;
    bool KeyWentDown(std::string_view name) const;  // in this frame
    bool KeyWentUp(std::string_view name) const;    // in this frame
    bool pointerHeld() const { return pointer_.held; }
    bool pointerWentDown() const { return pointer_.held && pointer_.changed; }
    bool pointerWentUp() const { return !pointer_.held && pointer_.changed; }

private:
    struct Button {
        bool held = false;
        bool changed = false;  // in the latest latch
        std::deque<bool> queued;
        void Latch();
    };
    const Button* Find(std::string_view name) const;

    std::map<std::string, Button, std::less<>> keys_;
    Button pointer_;
};

}  // namespace engine
