/*
 * Takes events off SDL's queue and turns those the game uses into InputEvents. Poll reads on until
 * Translate accepts one; Translate passes mouse, finger and window events to a helper each. The
 * followed finger, the minimised state and the exposed mark carry over from one event to the next,
 * so events have to be translated in the order they came.
 */
#include "engine/backend/sdl/SdlInput.h"

#include "engine/backend/sdl/KeyMap.h"

namespace engine::sdl {

bool SdlInput::Poll(InputEvent& event) {
    SDL_Event sdl;
    // An event that is refused is used up all the same, and may still have changed state, as an
    // uncovered window does. False means the queue ran empty.
    while (SDL_PollEvent(&sdl))
        if (Translate(sdl, event)) return true;
    return false;
}

bool SdlInput::Translate(const SDL_Event& sdl, InputEvent& event) {
    using Kind = InputEvent::Kind;
    event = InputEvent{};
    switch (sdl.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return TranslateMouse(sdl, event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return TranslateFinger(sdl, event);
        case SDL_MOUSEWHEEL:
            event = InputEvent::At(Kind::Wheel, Vec2{sdl.wheel.preciseX, sdl.wheel.preciseY});
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The repeats of a held key are dropped, so holding it gives a single KeyDown.
            if (sdl.key.repeat) return false;
            const Key key = KeyOf(sdl.key.keysym);
            if (key == Key::Unknown) return false;
            event = InputEvent::OfKey(sdl.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, key);
            return true;
        }
        case SDL_TEXTINPUT:
            event = InputEvent::Of(Kind::Text);
            event.text = sdl.text.text;
            return true;
        case SDL_QUIT:
            event = InputEvent::Of(Kind::QuitRequested);
            return true;
        case SDL_WINDOWEVENT: return TranslateWindow(sdl.window, event);
        default: return false;
    }
}

bool SdlInput::TranslateMouse(const SDL_Event& sdl, InputEvent& event) {
    using Kind = InputEvent::Kind;
    // A touch is followed as a finger, not as the mouse SDL also makes of it.
    if (sdl.type == SDL_MOUSEMOTION) {
        if (sdl.motion.which == SDL_TOUCH_MOUSEID) return false;
        event = InputEvent::At(Kind::PointerMoved,
                               window_.ToPixels(static_cast<float>(sdl.motion.x), static_cast<float>(sdl.motion.y)));
        return true;
    }
    if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT) return false;
    event = InputEvent::At(sdl.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                           window_.ToPixels(static_cast<float>(sdl.button.x), static_cast<float>(sdl.button.y)));
    return true;
}

bool SdlInput::TranslateFinger(const SDL_Event& sdl, InputEvent& event) {
    using Kind = InputEvent::Kind;
    // One finger is the pointer; the others are not followed.
    if (sdl.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = sdl.tfinger.fingerId;
    } else if (!fingerDown_ || sdl.tfinger.fingerId != finger_) {
        // A second finger going down while one is followed also ends here, since its id differs.
        return false;
    }
    // SDL gives finger positions as fractions of the window: 0.25 across a window 1280 pixels wide
    // is pixel 320.
    const Vec2 size = window_.PixelSize();
    const Vec2 at{sdl.tfinger.x * size.x, sdl.tfinger.y * size.y};
    // Lets go of the finger, so the next one to touch becomes the pointer.
    if (sdl.type == SDL_FINGERUP) fingerDown_ = false;
    event = InputEvent::At(sdl.type == SDL_FINGERDOWN ? Kind::PointerDown
                           : sdl.type == SDL_FINGERUP ? Kind::PointerUp
                                                      : Kind::PointerMoved,
                           at);
    return true;
}

bool SdlInput::TranslateWindow(const SDL_WindowEvent& window, InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: event = InputEvent::Of(Kind::FocusGained); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event = InputEvent::Of(Kind::FocusLost); return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The flag makes Minimised and Restored take turns: a second minimise says nothing,
            // and a window shown or maximised without having been minimised is only marked as
            // exposed.
            if (minimised_) return false;
            minimised_ = true;
            event = InputEvent::Of(Kind::Minimised);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            exposed_ = true;
            if (!minimised_) return false;
            minimised_ = false;
            event = InputEvent::Of(Kind::Restored);
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            exposed_ = true;
            // The size is asked of the window in pixels, as the event's own numbers are in window
            // units.
            event = InputEvent::At(Kind::Resized, window_.PixelSize());
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            exposed_ = true;
            return false;
        default: return false;
    }
}

}  // namespace engine::sdl
