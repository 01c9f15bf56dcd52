#include "engine/ui/PointerDispatcher.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClickReceiver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool Live(const Component& c) { return c.IsActiveAndEnabled() && !c.IsDestroyed(); }

bool HasReceiver(const SceneObject& object) {
    for (const auto& c : object.components())
        if (Live(*c) && dynamic_cast<const ClickReceiver*>(c.get())) return true;
    return false;
}

// Something the pointer lands on: a visible image or text that takes the pointer, or a click receiver.
bool IsPointerTarget(const SceneObject& object) {
    if (!object.GetComponent<RectTransform>()) return false;
    for (const auto& c : object.components()) {
        if (!Live(*c)) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->pointerTarget) return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->pointerTarget) return true;
        if (dynamic_cast<const ClickReceiver*>(c.get())) return true;
    }
    return false;
}

int SortOrderOf(const SceneObject& root) {
    const Canvas* canvas = root.GetComponent<Canvas>();
    return canvas ? canvas->sortOrder : 0;
}

}  // namespace

PointerDispatcher::PointerDispatcher(Engine& engine, InputState& input)
    : engine_(engine), input_(input), layout_(Vec2{Canvas::kReferenceWidth, Canvas::kReferenceHeight}) {
    queue_.reserve(8);
    taking_.reserve(8);
    engine_.SetInputHook([this] { Dispatch(); });
}

PointerDispatcher::~PointerDispatcher() { engine_.SetInputHook({}); }

void PointerDispatcher::Tap(Handle<SceneObject> target) {
    queue_.push_back({std::move(target), {}, true});
}

void PointerDispatcher::ClickAt(Vec2 screenPosition) { queue_.push_back({{}, screenPosition, false}); }

void PointerDispatcher::SetPointerDown(bool down) { input_.QueuePointer(down); }

bool PointerDispatcher::pointerHeld() const { return input_.pointerHeld(); }

SceneObject* PointerDispatcher::HitTest(Vec2 position) const {
    // Draw order is depth first, parents under their children, later siblings on top, and roots by canvas sort
    // order; so the top-most object is the last one drawn that holds the point.
    std::vector<SceneObject*>& roots = roots_;
    roots.clear();
    for (const auto& root : engine_.roots()) {
        if (!root->activeInHierarchy() || root->IsDestroyed()) continue;
        // An insertion sort, stable and without a scratch buffer: there are only a few roots.
        const int order = SortOrderOf(*root);
        auto at = roots.end();
        while (at != roots.begin() && SortOrderOf(**(at - 1)) > order) --at;
        roots.insert(at, root.get());
    }

    auto visit = [&](auto& self, SceneObject& object) -> SceneObject* {
        // A group that lets the pointer through does so for its whole subtree.
        for (const auto& c : object.components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled() && !group->blocksPointer)
                return nullptr;
        const auto& children = object.children();
        for (size_t i = children.size(); i-- > 0;) {
            SceneObject& child = *children[i];
            if (!child.activeInHierarchy() || child.IsDestroyed()) continue;
            if (SceneObject* hit = self(self, child)) return hit;
        }
        if (IsPointerTarget(object) && layout_.ScreenRect(object).Contains(position)) return &object;
        return nullptr;
    };
    for (size_t i = roots.size(); i-- > 0;)
        if (SceneObject* hit = visit(visit, *roots[i])) return hit;
    return nullptr;
}

void PointerDispatcher::Deliver(SceneObject& object, const PointerClick& click) {
    // Indexes and a held reference: a receiver may add components or destroy the object.
    std::shared_ptr<SceneObject> keep = object.shared_from_this();
    bool reached = false;
    for (size_t i = 0; i < object.components().size(); ++i) {
        std::shared_ptr<Component> c = object.components()[i];
        if (!Live(*c)) continue;
        if (auto* receiver = dynamic_cast<ClickReceiver*>(c.get())) {
            receiver->OnPointerClick(click);
            reached = true;
        }
    }
    if (reached)
        ++delivered_;
    else
        ++dropped_;
}

void PointerDispatcher::Dispatch() {
    input_.Latch();
    if (queue_.empty()) return;
    // Clicks that listeners queue now belong to the next frame.
    taking_.clear();
    taking_.swap(queue_);
    for (const Pending& p : taking_) {
        if (!enabled) {
            ++dropped_;
            if (SceneObject* target = p.target.Get()) engine_.log().Info("tap on " + target->path() + " dropped: input is disabled");
            continue;
        }
        if (!p.aimed) {
            SceneObject* hit = HitTest(p.position);
            while (hit && !HasReceiver(*hit)) hit = hit->parent();
            if (!hit) {
                ++dropped_;
                continue;
            }
            Deliver(*hit, PointerClick{p.position, false});
            continue;
        }
        SceneObject* target = p.target.Get();
        if (!target || target->IsDestroyed()) {
            ++dropped_;
            engine_.log().Info("tap dropped: the object is gone");
            continue;
        }
        if (!target->activeInHierarchy()) {
            ++dropped_;
            engine_.log().Info("tap on " + target->path() + " dropped: the object is not active");
            continue;
        }
        Deliver(*target, PointerClick{{}, true});
    }
    taking_.clear();
}

}  // namespace engine
