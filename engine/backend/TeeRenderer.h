#pragma once
// Hands every frame to two renderers in turn: the headless driver's recording renderer (what `drawn` reads) and the
// pixels of `--render`, so both see the same frames.
#include "engine/backend/Renderer.h"

namespace engine {

class TeeRenderer final : public Renderer {
public:
    TeeRenderer(Renderer& first, Renderer& second) : first_(first), second_(second) {}
    void Draw(const DrawList& frame, Vec2 screen) override {
        first_.Draw(frame, screen);
        second_.Draw(frame, screen);
    }

private:
    Renderer& first_;
    Renderer& second_;
};

}  // namespace engine
