#include "engine/ui/DrawOrder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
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
    for (SceneObject* root : roots_) Visit(*root, layout, screen, kNoNode);
}

void DrawOrder::Visit(SceneObject& object, const Layout& layout, const Layout::Frame& parent, uint32_t above) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    // What the node takes from the one above, read field by field: the node is then written straight into the list,
    // never built on the stack and copied (wide reloads of a just-written node stall the walk).
    const DrawNode* up = above == kNoNode ? nullptr : &nodes_[above];
    float opacity = up ? up->opacity : 1;
    bool blocksPointer = up ? up->blocksPointer : true;
    const Vec2 own = Layout::SeenScale(object);
    const Vec2 scale = up ? Vec2{up->scale.x * own.x, up->scale.y * own.y} : own;
    const float rotation = (up ? up->rotation : 0) + object.rotation.z;
    const bool laidOutAbove = up && up->laidOut;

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
            opacity *= group->alpha();
            if (!group->blocksPointer) blocksPointer = false;
        } else if (type == Button::kTypeName) {
            const auto* button = static_cast<const Button*>(c.get());
            if (!button->interactable) opacity *= button->disabledAlpha;
        }
    }
    const Layout::Frame frame = layout.ChildFrame(parent, object, rect);
    DrawNode& node = nodes_.emplace_back();
    node.object = &object;
    node.rect = layout.ToScreen(frame);
    node.pivot = frame.pivot;
    node.scale = scale;
    node.rotation = rotation;
    node.opacity = opacity;
    node.blocksPointer = blocksPointer;
    node.laidOut = laidOutAbove || rect != nullptr;
    for (const auto& child : object.children())
        if (child->activeInHierarchy() && !child->IsDestroyed()) Visit(*child, layout, frame, index);
}

}  // namespace engine
