#pragma once
// The order in which the canvases are drawn, walked in one place for drawing and for hit-testing: the scene roots that
// carry a Canvas by sort order (equal orders in scene order), each tree depth first, a parent under its children,
// later siblings on top. Objects that are not active in the hierarchy are left out with their subtrees. Enabled canvas
// groups multiply their opacity down the tree (so does a button that cannot be clicked, by its disabledAlpha), and one
// that does not block the pointer lets it through its whole subtree. Drawing reads the nodes bottom-most first,
// hit-testing top-most first (from the back). The enabled images and texts met on the way are listed too, in draw
// order (an object's own in component order), so drawing need not look at every component again.
//
// The walk keeps its buffers, so walking a settled scene allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Component;
class Engine;
class SceneObject;

struct DrawNode {
    SceneObject* object = nullptr;
    Rect rect;              // screen pixels, the object's scale included
    Vec2 pivot;             // screen pixels: the point the object scales and turns about
    Vec2 scale{1, 1};       // the objects' scales multiplied down the tree
    float rotation = 0;     // degrees clockwise about the pivot, added down the tree
    float opacity = 1;      // the canvas groups' alphas multiplied down the tree
    bool blocksPointer = true;  // no group on the way lets the pointer through
    bool laidOut = false;   // it or an ancestor has a RectTransform (so it has a place of its own on the canvas)
};

// An enabled image or text on a node, in draw order.
struct DrawWidget {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    uint32_t node = 0;                   // index into nodes()
    const Component* widget = nullptr;   // an Image or a Text, as `kind` says
};

class DrawOrder {
public:
    // Walks the engine's canvases, laid out for `layout`.
    void Walk(const Engine& engine, const Layout& layout);
    // Bottom-most first.
    const std::vector<DrawNode>& nodes() const { return nodes_; }
    const std::vector<DrawWidget>& widgets() const { return widgets_; }

private:
    static constexpr uint32_t kNoNode = UINT32_MAX;
    // `above`: the index of the parent's node, or kNoNode for a canvas.
    void Visit(SceneObject& object, const Layout& layout, const Layout::Frame& parent, uint32_t above);

    std::vector<DrawNode> nodes_;
    std::vector<DrawWidget> widgets_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
