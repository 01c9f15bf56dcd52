#pragma once
// Stands in for the engine's host in tests of the frame's order: it runs a function at the draw point (and latches
// nothing at the input point). Attach it with engine.SetHost(&host); it must outlive the attachment.
#include <functional>
#include <utility>

#include "engine/core/FrameHost.h"

namespace test {

class DrawPointHost final : public engine::FrameHost {
public:
    explicit DrawPointHost(std::function<void()> onDraw) : onDraw_(std::move(onDraw)) {}
    void LatchInput() override {}
    void Draw() override { onDraw_(); }

private:
    std::function<void()> onDraw_;
};

}  // namespace test
