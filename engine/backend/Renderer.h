#pragma once
// Where a frame goes to be seen. The host hands it the frame's draw list once per drawn frame, at the draw point of
// the frame (after the late updates). The SDL backend draws it with SDL_Renderer; the headless recording renderer
// keeps it so tests and the driver can read what would be on screen.
#include "engine/backend/DrawList.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    // One frame, bottom-most item first, on a screen of `screen` pixels.
    virtual void Draw(const DrawList& frame, Vec2 screen) = 0;

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    Renderer& operator=(const Renderer&) = default;
};

}  // namespace engine
