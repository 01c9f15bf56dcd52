#pragma once
// The display the UI is laid out for: its size in pixels and the layout made for that size. A change of size (a
// window resized, a device turned) is an event, so whatever depends on the shape of the screen follows it instead of
// reading it once. Owned by the engine's host; the game reaches it through its services.
#include "engine/event/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Screen {
public:
    // The default is the 1080x1920 portrait reference.
    explicit Screen(Vec2 pixels = Vec2{Canvas::kReferenceWidth, Canvas::kReferenceHeight}) : layout_(pixels) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // In pixels; sides below one pixel count as one.
    Vec2 size() const { return layout_.screen(); }
    const Layout& layout() const { return layout_; }

    // Lays the UI out for a new size and raises `resized` with it, when it differs from the current one.
    void Resize(Vec2 pixels) {
        const Layout next(pixels);
        if (next.screen() == layout_.screen()) return;
        layout_ = next;
        resized.Raise(layout_.screen());
    }

    Event<Vec2> resized;

private:
    Layout layout_;
};

}  // namespace engine
