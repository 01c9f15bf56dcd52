#pragma once
// One thing that happened outside the process that the game may care about: the pointer, a key, typed text, or the
// window. Front ends translate their own events into these; the host turns them into the engine's input state,
// clicks and notifications (see Host.h).
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/input/Key.h"
#include "engine/ui/Vec2.h"

namespace engine {

class SceneObject;

struct InputEvent {
    enum class Kind : uint8_t {
        PointerMoved,   // position
        PointerDown,    // the primary button (a finger) goes down; at `position` when `positioned`
        PointerUp,      // and comes up: a click at `position` when `positioned`
        Wheel,          // `position` holds the turns: x to the right, y away from the player
        KeyDown,        // key
        KeyUp,          // key
        Text,           // text: UTF-8 characters typed (any keyboard layout, an input method)
        Tap,            // a tap aimed at an object (scripts, accessibility tools): target
        FocusGained,
        FocusLost,
        Minimised,      // the game pauses
        Restored,       // and resumes
        Resized,        // position holds the new size in pixels
        QuitRequested,  // the window was closed or the system asks the game to end
    };

    Kind kind = Kind::PointerMoved;
    Vec2 position;
    bool positioned = true;
    Key key = Key::Unknown;
    std::string text;
    Handle<SceneObject> target;

    static InputEvent Of(Kind kind) {
        InputEvent event;
        event.kind = kind;
        return event;
    }
    static InputEvent At(Kind kind, Vec2 position) {
        InputEvent event = Of(kind);
        event.position = position;
        return event;
    }
    static InputEvent OfKey(Kind kind, Key key) {
        InputEvent event = Of(kind);
        event.key = key;
        return event;
    }
};

}  // namespace engine
