#pragma once
// The input source of the desktop: SDL's event queue as the seam's input events. The mouse's left button and the
// first finger on a touch screen are the pointer (SDL's mouse events made from touches are left out, so a tap is not
// counted twice); positions are in the window's pixels. Keys go through KeyMap; typed characters come from SDL's
// text input, so any layout or input method types Arabic. Window events: focus, minimise and restore, a new size,
// the window closed; an uncovered window is remembered for the front end to draw again.
#include <SDL.h>

#include "engine/backend/InputSource.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace engine::sdl {

class SdlInput final : public InputSource {
public:
    explicit SdlInput(const SdlWindow& window) : window_(window) {}

    bool Poll(InputEvent& event) override;

    // Turns one SDL event into the seam's; false for events the game does not take.
    bool Translate(const SDL_Event& sdl, InputEvent& event);

    // Sleeps until an event comes or `milliseconds` pass (the event stays queued for Poll).
    static void WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

    bool minimised() const { return minimised_; }
    // Whether the window's pixels were lost (uncovered, moved to another display) since the last call.
    bool TakeExposed() {
        const bool was = exposed_;
        exposed_ = false;
        return was;
    }

private:
    // Translate, by the kind of event.
    bool TranslateMouse(const SDL_Event& sdl, InputEvent& event);
    bool TranslateFinger(const SDL_Event& sdl, InputEvent& event);
    bool TranslateWindow(const SDL_WindowEvent& window, InputEvent& event);
    const SdlWindow& window_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool minimised_ = false;
    bool exposed_ = false;
};

}  // namespace engine::sdl
