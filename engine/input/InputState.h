#pragma once
// The keys, the primary pointer, the wheel and typed text as the game sees them during a frame. The engine's host
// queues changes as the input source reports them; the input point of each frame latches them, one change per key
// and per pointer button each frame, so a key pressed and released between two frames is still seen down for one
// frame and up in the next. The pointer's position, the wheel's turns and the text typed since the last frame are
// latched together.
#include <array>
#include <vector>
#include <string>
#include <string_view>

#include "engine/input/Key.h"
#include "engine/ui/Vec2.h"

namespace engine {

class InputState {
public:
    void QueueKey(Key key, bool down);
    // Down in the next frame, up in the one after it.
    void QueueKeyPress(Key key);
    void QueuePointer(bool down);
    void QueuePointerPosition(Vec2 screenPosition) { pending_.position = screenPosition; }
    void QueueWheel(Vec2 turns);
    void QueueText(std::string_view utf8) { pending_.text += utf8; }
    // Whether something queued still waits for a latch.
    bool HasPending() const;

    // The input point: applies the next queued change of each key and of the pointer.
    void Latch();
    // Until the next latch the game sees no key, pointer button, wheel or text (a platform screen covers it); the
    // state goes on underneath, so nothing is lost or seen twice when the input shows again.
    void Withhold() { withheld_ = true; }
    bool withheld() const { return withheld_; }
    // A key as the window saw it in this frame, withheld or not: for the front end's own keys (full screen).
    bool WindowKeyWentDown(Key key) const {
        const Button& button = keys_[static_cast<size_t>(key)];
        return button.held && button.changed;
    }

    bool KeyHeld(Key key) const { return Get(key).held; }
    bool KeyWentDown(Key key) const { return Get(key).held && Get(key).changed; }  // in this frame
    bool KeyWentUp(Key key) const { return !Get(key).held && Get(key).changed; }   // in this frame
    bool KeyHeld(std::string_view name) const { return KeyHeld(KeyFromName(name)); }
    bool KeyWentDown(std::string_view name) const { return KeyWentDown(KeyFromName(name)); }
    bool KeyWentUp(std::string_view name) const { return KeyWentUp(KeyFromName(name)); }

    // Any key or the pointer button is held down in this frame (a finger on the screen counts).
    bool AnyButtonHeld() const;

    bool pointerHeld() const { return Pointer().held; }
    bool pointerWentDown() const { return Pointer().held && Pointer().changed; }
    bool pointerWentUp() const { return !Pointer().held && Pointer().changed; }
    // Where the pointer was last seen, in screen pixels.
    Vec2 pointerPosition() const { return latched_.position; }
    // The wheel's turns in this frame (y: away from the player).
    Vec2 wheel() const { return withheld_ ? Vec2{} : latched_.wheel; }
    // The characters typed in this frame, UTF-8.
    const std::string& typedText() const { return withheld_ ? nothingTyped_ : latched_.text; }

private:
    struct Button {
        bool held = false;
        bool changed = false;  // in the latest latch
        std::vector<bool> queued;  // changes not yet latched, from `next` on (kept room: no allocation per frame)
        size_t next = 0;
        bool HasPending() const { return next < queued.size(); }
        void Latch();
    };
    struct Motion {
        Vec2 position;
        Vec2 wheel;
        std::string text;
    };
    const Button& Get(Key key) const { return withheld_ ? released_ : keys_[static_cast<size_t>(key)]; }
    const Button& Pointer() const { return withheld_ ? released_ : pointer_; }

    std::array<Button, kKeyCount> keys_;  // Key::Unknown's stays up: nothing queues it
    Button pointer_;
    Motion pending_, latched_;
    bool withheld_ = false;
    Button released_;            // what a withheld key or pointer reads as
    std::string nothingTyped_;
};

}  // namespace engine
