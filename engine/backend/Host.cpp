/*
 * Carries events from the backend into the engine and finished frames back out. Apply acts on
 * window events at once and queues the rest, which LatchInput makes current and dispatches when
 * the engine calls it within the frame. Draw turns the walk over the canvases into a draw list for
 * the renderer. Apply sets changed_ and Draw clears it, which is how FrameDueIn knows that
 * something has happened since the last drawn frame.
 */
#include "engine/backend/Host.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Key.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The host holds its time source as a reference, so null has to be refused in the initialiser
// list, before the reference is bound and before the engine is given this host.
TimeSource& RequiredTime(TimeSource* time) {
    if (!time) throw std::invalid_argument("the engine's host needs a time source");
    return *time;
}

}  // namespace

Host::Host(Engine& engine, const Backend& backend, Vec2 screen)
    : engine_(engine),
      renderer_(backend.renderer),
      source_(backend.input),
      time_(RequiredTime(backend.time)),
      screen_(screen),
      pointer_(engine, screen_) {
    // Comes last, once the members the engine can reach through the host are built.
    engine_.SetHost(this);
}

Host::~Host() { Detach(); }

void Host::Detach() {
    // attached_ is tested first so that the destructor, running after an earlier Detach, does not
    // touch an engine that may be gone. The second test leaves a host that has since replaced this
    // one in place.
    if (attached_ && engine_.host() == this) engine_.SetHost(nullptr);
    attached_ = false;
}

void Host::PumpInput() {
    if (!source_) return;
    InputEvent event;
    while (source_->Poll(event)) Apply(event);
}

void Host::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    changed_ = true;
    switch (event.kind) {
        case Kind::PointerMoved: input_.QueuePointerPosition(event.position); break;
        case Kind::PointerDown:
            // The position is queued ahead of the button, so the press belongs to the point where
            // it happened.
            if (event.positioned) input_.QueuePointerPosition(event.position);
            input_.QueuePointer(true);
            break;
        case Kind::PointerUp:
            if (event.positioned) {
                input_.QueuePointerPosition(event.position);
                // Only a release that carries a position asks for a click; without one, just the
                // button change is queued.
                pointer_.ClickAt(event.position);
            }
            input_.QueuePointer(false);
            break;
        case Kind::Wheel: input_.QueueWheel(event.position); break;
        case Kind::KeyDown: input_.QueueKey(event.key, true); break;
        case Kind::KeyUp: input_.QueueKey(event.key, false); break;
        case Kind::Text: input_.QueueText(event.text); break;
        case Kind::Tap: pointer_.Tap(event.target); break;
        case Kind::FocusGained: engine_.SetFocus(true); break;
        case Kind::FocusLost: engine_.SetFocus(false); break;
        case Kind::Minimised: engine_.SetPause(true); break;
        case Kind::Restored: engine_.SetPause(false); break;
        // The position field carries the new size here, as it carries the wheel movement above.
        case Kind::Resized: screen_.Resize(event.position); break;
        case Kind::QuitRequested: engine_.Quit(); break;
    }
}

void Host::RunFrame() {
    // Drained before the engine runs, so a pause or a resize is already in force for this frame.
    PumpInput();
    engine_.RunFrame(time_.TakeFrameTime());
}

double Host::FrameDueIn() const {
    if (changed_ || input_.HasPending() || pointer_.HasPending()) return 0;
    return engine_.FrameDueIn();
}

void Host::LatchInput() {
    input_.Latch();
    // A platform screen over the game takes the back key and the input for itself.
    if (engine_.covered()) {
        // Escape is read after Latch, which brings in this frame's keys, and before Withhold takes
        // the input away from the game.
        if (input_.KeyWentDown(Key::Escape)) engine_.PressBackOnCover();
        input_.Withhold();
    }
    // Withhold acts on the input state, not on the dispatcher's clicks, so those are limited here.
    // It is set again at each latch, before Dispatch, to follow the cover as it comes and goes.
    pointer_.confinedTo = engine_.coverScreen();
    pointer_.Dispatch();
}

void Host::Draw() {
    // Cleared even without a renderer; otherwise FrameDueIn would keep returning 0 after the first
    // event and the front end would never wait.
    changed_ = false;
    if (!renderer_) return;
    order_.Walk(engine_, screen_.layout());
    frame_.Clear();
    const float layoutScale = screen_.layout().scale();
    for (const DrawWidget& widget : order_.widgets()) {
        const DrawNode& node = order_.nodes()[widget.node];
        DrawItem& item = frame_.Add();
        item.object = node.object;
        item.placement = DrawPlacement{node.rect, node.pivot, node.rotation, node.scale, node.opacity};
        if (widget.kind == DrawWidget::Kind::Image) {
            // The cast is unchecked and relies on the widget's kind matching its real type.
            const auto& image = static_cast<const Image&>(*widget.widget);
            item.kind = DrawItem::Kind::Image;
            item.image = ImageQuad{image.sprite, image.color, image.fillMethod, image.fill()};
        } else {
            const auto& text = static_cast<const Text&>(*widget.widget);
            item.kind = DrawItem::Kind::Text;
            // A font size of 24 with a layout scale of 1.5 and an object scale of -2 gives 72
            // pixels; fabs keeps the size positive for a flipped object.
            const float size = static_cast<float>(text.fontSize) * layoutScale * std::fabs(node.scale.y);
            item.text = TextRun{text.text, text.font, size, text.color, text.alignment, text.wrap};
        }
    }
    renderer_->Draw(frame_, screen_.size());
}

}  // namespace engine
