#pragma once
// Where input comes from: a window's event queue on the desktop, a script headless. The host drains it between
// frames (Host::PumpInput), so window events become notifications between frames and everything else is latched at
// the next frame's input point.
#include "engine/backend/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // The next event that has happened, in the order they happened; false when there is none (now).
    virtual bool Poll(InputEvent& event) = 0;

protected:
    InputSource() = default;
    InputSource(const InputSource&) = default;
    InputSource& operator=(const InputSource&) = default;
};

}  // namespace engine
