#pragma once
// The engine's end of the seam: it joins an engine to a backend. Between frames it drains the input source, turning
// window events into the engine's notifications at once (focus gained or lost, minimised and restored as pause and
// resume, a quit request as quitting, a resize as a new screen size) and queuing pointer, key and text events for the
// next frame's input point. At the input point it latches the input state and delivers the clicks; at the draw point
// it walks the canvases in draw order and hands the frame's draw list to the renderer.
//
// The headless driver and the desktop front end run frames the same way:
//
//   host.RunFrame();                     // drains the input, runs one frame as long as the time source says
//   if (!host.NeedsFrame())              // the desktop sleeps while nothing moves: until input comes, or the
//       WaitForInput(host.FrameDueIn()); // time of the next timed wait, or its idle rate, whichever is first
//
// The host owns the input state, the screen and the pointer dispatcher the game reads; the engine and the backend's
// pieces outlive it.
#include "engine/backend/Backend.h"
#include "engine/backend/DrawList.h"
#include "engine/core/FrameHost.h"
#include "engine/input/InputState.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/Screen.h"

namespace engine {

class Engine;

class Host final : public FrameHost {
public:
    // How often a front end with nothing due still runs a frame, to look at the answers of the services' threads.
    static constexpr double kIdlePollSeconds = 0.25;

    // Throws std::invalid_argument without a time source (a fault of the program, not of its input).
    Host(Engine& engine, const Backend& backend, Vec2 screen = Vec2{Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    ~Host() override;  // detaches from the engine, unless Detach did already
    // Stops being the engine's host. An owner that destroys the engine first (its scene's teardown may still read
    // the input, the screen and the dispatcher) detaches, destroys the engine, then the host.
    void Detach();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Engine& engine() const { return engine_; }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    PointerDispatcher& pointer() { return pointer_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    // Draws from the next frame on through `renderer` (null: nothing is drawn). A renderer that needs what the
    // runtime makes (its resource store) is attached once the runtime exists.
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

    // Takes every event the input source has now, in order (see the header comment).
    void PumpInput();
    // One event, as PumpInput applies it.
    void Apply(const InputEvent& event);
    // Drains the input, then runs one frame of the length the time source gives.
    void RunFrame();
    // Whether another frame would show or change anything now: the engine has something moving, input waits for
    // its frame, or something happened since the last frame was drawn.
    bool NeedsFrame() const { return FrameDueIn() <= 0; }
    // How long, in real seconds, the front end may wait for input before it runs the next frame: 0 when NeedsFrame,
    // otherwise what the engine says (Engine::FrameDueIn), infinity when nothing but input or another thread's answer
    // can change anything.
    double FrameDueIn() const;

    // The frame's points (the engine calls them).
    void LatchInput() override;
    void Draw() override;

private:

    Engine& engine_;
    Renderer* renderer_;
    InputSource* source_;
    TimeSource& time_;
    InputState input_;
    Screen screen_;
    PointerDispatcher pointer_;
    DrawOrder order_;
    DrawList frame_;
    bool changed_ = true;  // since the last drawn frame (the first frame is always wanted)
    bool attached_ = true;
};

}  // namespace engine
