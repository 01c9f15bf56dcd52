#pragma once
// The two points of a frame at which the engine reaches past its core: the input point (latch the input the host
// has queued and deliver its clicks) and the draw point (hand what the frame shows to the renderer). The host of the
// engine's backend (engine/backend/Host.h) implements them; an engine without a host runs its frames without input
// and draws nothing.
namespace engine {

class FrameHost {
public:
    virtual ~FrameHost() = default;
    virtual void LatchInput() = 0;  // after the fixed steps, before the per-frame updates
    virtual void Draw() = 0;        // after the late updates, before the end-of-frame routines

protected:
    FrameHost() = default;
    FrameHost(const FrameHost&) = default;
    FrameHost& operator=(const FrameHost&) = default;
};

}  // namespace engine
