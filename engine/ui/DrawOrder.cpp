#include "engine/ui/DrawOrder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetOf.h"

namespace engine {

namespace {

const Canvas* CanvasOf(const SceneObject& root) { return WidgetOf<Canvas>(root); }

}  // namespace

void DrawOrder::Walk(const Engine& engine, const Layout& layout) {
    nodes_.clear();
    widgets_.clear();
    roots_.clear();
    for (const auto& root : engine.roots()) {
        if (!root->activeInHierarchy() || root->IsDestroyed()) continue;
        const Canvas* canvas = CanvasOf(*root);
        if (!canvas) continue;
        // An insertion sort, stable and without a scratch buffer: there are only a few canvases.
        const int order = canvas->sortOrder;
        auto at = roots_.end();
        while (at != roots_.begin() && CanvasOf(**(at - 1))->sortOrder > order) --at;
        roots_.insert(at, root.get());
    }
    const Layout::Frame screen = layout.RootFrame();
    for (SceneObject* root : roots_) Visit(*root, layout, screen, DrawNode{});
}

void DrawOrder::Visit(SceneObject& object, const Layout& layout, const Layout::Frame& parent, const DrawNode& above) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    DrawNode node = above;
    const RectTransform* rect = nullptr;
    // One look at each component, by type name (see WidgetOf.h); a disabled RectTransform still places its object.
    for (const auto& c : object.components()) {
        if (c->IsDestroyed()) continue;
        const std::string_view type = c->typeName();
        if (type == RectTransform::kTypeName) {
            if (!rect) rect = static_cast<const RectTransform*>(c.get());
        } else if (!c->enabled()) {
            continue;
        } else if (type == Image::kTypeName) {
            widgets_.push_back({DrawWidget::Kind::Image, index, c.get()});
        } else if (type == Text::kTypeName) {
            widgets_.push_back({DrawWidget::Kind::Text, index, c.get()});
        } else if (type == CanvasGroup::kTypeName) {
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            node.opacity *= group->alpha();
            if (!group->blocksPointer) node.blocksPointer = false;
        }
    }
    const Layout::Frame frame = layout.ChildFrame(parent, object, rect);
    node.object = &object;
    node.rect = layout.ToScreen(frame);
    node.pivot = frame.pivot;
    node.scale = Vec2{above.scale.x * object.scale.x, above.scale.y * object.scale.y};
    node.rotation = above.rotation + object.rotation.z;
    node.laidOut = above.laidOut || rect != nullptr;
    nodes_.push_back(node);
    for (const auto& child : object.children())
        if (child->activeInHierarchy() && !child->IsDestroyed()) Visit(*child, layout, frame, node);
}

}  // namespace engine
