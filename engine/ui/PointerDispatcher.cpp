#include "engine/ui/PointerDispatcher.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClickReceiver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool Live(const Component& c) { return c.IsActiveAndEnabled() && !c.IsDestroyed(); }

bool Within(const SceneObject* object, const SceneObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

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

}  // namespace

PointerDispatcher::PointerDispatcher(Engine& engine, const Screen& screen) : engine_(engine), screen_(screen) {
    queue_.reserve(8);
    taking_.reserve(8);
}

const Layout& PointerDispatcher::layout() const { return screen_.layout(); }

void PointerDispatcher::Tap(Handle<SceneObject> target) {
    queue_.push_back({std::move(target), {}, true});
}

void PointerDispatcher::ClickAt(Vec2 screenPosition) { queue_.push_back({{}, screenPosition, false}); }


SceneObject* PointerDispatcher::HitTest(Vec2 position) const {
    // The top-most object is the last one drawn that holds the point.
    order_.Walk(engine_, screen_.layout());
    const std::vector<DrawNode>& nodes = order_.nodes();
    for (size_t i = nodes.size(); i-- > 0;) {
        const DrawNode& node = nodes[i];
        if (node.blocksPointer && node.rect.Contains(position) && IsPointerTarget(*node.object)) return node.object;
    }
    return nullptr;
}

void PointerDispatcher::Deliver(SceneObject& object, const PointerClick& click) {
    // Every receiver live when the click lands hears it, even when one before it closes the panel it sits in (a close
    // button); held for the delivery only, since a receiver may add components or destroy the object, and a hold
    // past it would keep a receiver alive after its object is gone.
    std::shared_ptr<SceneObject> keep = object.shared_from_this();
    std::vector<std::shared_ptr<Component>> receivers;
    for (const std::shared_ptr<Component>& c : object.components())
        if (Live(*c) && dynamic_cast<ClickReceiver*>(c.get())) receivers.push_back(c);
    const bool reached = !receivers.empty();
    for (const std::shared_ptr<Component>& c : receivers)
        if (!c->IsDestroyed()) dynamic_cast<ClickReceiver&>(*c).OnPointerClick(click);
    if (reached)
        ++delivered_;
    else
        ++dropped_;
}

void PointerDispatcher::Dispatch() {
    if (queue_.empty()) return;
    // Clicks that listeners queue now belong to the next frame.
    taking_.clear();
    taking_.swap(queue_);
    const SceneObject* confined = confinedTo.Get();  // destruction waits for the end of the frame
    for (const Pending& p : taking_) {
        if (!enabled) {
            ++dropped_;
            if (SceneObject* target = p.target.Get()) engine_.log().Info("tap on " + target->path() + " dropped: input is disabled");
            continue;
        }
        if (!p.aimed) {
            SceneObject* hit = HitTest(p.position);
            while (hit && !HasReceiver(*hit)) hit = hit->parent();
            if (!hit || (confined && !Within(hit, *confined))) {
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
        if (confined && !Within(target, *confined)) {
            ++dropped_;
            engine_.log().Info("tap on " + target->path() + " dropped: " + confined->path() + " covers it");
            continue;
        }
        Deliver(*target, PointerClick{{}, true});
    }
    taking_.clear();
}

}  // namespace engine
