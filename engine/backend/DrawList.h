#pragma once
// What one frame draws, in draw order (bottom-most first): image quads and text runs, made by the host from the
// draw-order walk of the canvases (engine/ui/DrawOrder.h) and handed to the renderer once per drawn frame.
//
// The texts in an item (sprite, font, label text) point into the components that own them and are valid only while
// the renderer's Draw runs: a renderer that keeps a frame copies what it keeps.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vec2.h"

namespace engine {

class SceneObject;

// Where and how an item sits on the screen.
struct DrawPlacement {
    Rect rect;           // screen pixels, the objects' scales included
    Vec2 pivot;          // screen pixels: the point it turns about
    float rotation = 0;  // degrees clockwise
    Vec2 scale{1, 1};    // the objects' scales multiplied down the tree (already in `rect`; for glyphs and outlines)
    float opacity = 1;   // the canvas groups' alphas multiplied down the tree; the item's colour has its own alpha
};

struct ImageQuad {
    std::string_view sprite;  // a sprite's name in the resource store; empty: a plain rectangle of the colour
    Color color;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fill = 1;           // 0..1: how much of it is drawn, as the fill method says
};

struct TextRun {
    std::string_view text;    // as stored on the label: logical text or display form (see engine/ui/Text.h)
    std::string_view font;    // a font's name in the resource store
    float pixelSize = 0;      // the font size in screen pixels (the layout's scale and the objects' scales applied)
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;         // lines break to fit the width of the placement's rectangle
};

struct DrawItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    SceneObject* object = nullptr;  // the object it belongs to (a renderer that keeps it takes a handle)
    DrawPlacement placement;
    ImageQuad image;  // for Kind::Image (left as it was for a text)
    TextRun text;     // for Kind::Text (left as it was for an image)
};

// Keeps its items from frame to frame and fills them in again, so a settled scene draws without allocating or
// clearing memory it is about to write.
class DrawList {
public:
    void Clear() { count_ = 0; }
    // The next item at the top, holding whatever it held last: the caller sets the kind, the object, the placement
    // and the part of its kind.
    DrawItem& Add() {
        if (count_ == items_.size()) items_.emplace_back();
        return items_[count_++];
    }
    std::span<const DrawItem> items() const { return {items_.data(), count_}; }
    size_t size() const { return count_; }

private:
    std::vector<DrawItem> items_;
    size_t count_ = 0;
};

}  // namespace engine
