#pragma once
// A component for tests that runs a given step in the per-frame and late-frame updates, so a test can act from inside
// a frame the way game code does.
#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace CorvelTools::testing {

class FrameProbe : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FrameProbe";

    std::function<void()> onFrame;
    std::function<void()> onLateFrame;

protected:
    void OnFrame() override {
        if (onFrame) onFrame();
    }
    void OnLateFrame() override {
        if (onLateFrame) onLateFrame();
    }
};

}  // namespace CorvelTools::testing
