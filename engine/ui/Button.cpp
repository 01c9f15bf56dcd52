#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsDestroyed() && CanvasGroup::AllowsInteraction(object());
}

void Button::Click() {
    if (IsInteractable()) RunListeners();
}

void Button::RunListeners() {
    // A scene may bind a button to itself, or two buttons to each other: a click that comes back while this one's
    // listeners run would never end, so it is refused.
    if (running_) {
        engine().log().Error("Button " + object().path() + ": its own listeners pressed it again; that press is ignored");
        return;
    }
    running_ = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{running_};
    // Indexes: a listener may bind another call, which then runs from the next click on.
    for (size_t i = 0, n = bound_.size(); i < n; ++i) {
        std::string error;
        if (!bound_[i].Run(engine(), &error)) engine().log().Error("Button " + object().path() + ": " + error);
    }
    clicked.Raise();
}

void Button::OnPointerClick(const PointerClick&) { Click(); }

void Button::Register(Registry& registry) {
    registry.Add<Button>()
        .Field("interactable", &Button::interactable)
        .Field("disabledAlpha", &Button::disabledAlpha)
        .Property("isInteractable", &Button::IsInteractable)
        .Operation("Click", &Button::Click)
        .Binding("onClick", &Button::AddBoundListener, &Button::boundListeners);
}

}  // namespace engine
