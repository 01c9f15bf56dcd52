#pragma once
// A clickable button. Its click listeners are the calls bound in the scene file ("onClick"), then those added at run
// time to `clicked`. A click runs them only while the button is interactable: its own flag, active and enabled, and
// no canvas group above it forbidding interaction. Code that presses a button for the player (the game emptying the
// answer slots) runs the same listeners through RunListeners, which does not ask. While its own flag is off the
// button and everything in it are drawn at `disabledAlpha`, so a used letter key looks used.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Members.h"
#include "engine/ui/ClickReceiver.h"

namespace engine {

class Registry;

class Button : public Component, public ClickReceiver {
public:
    static constexpr std::string_view kTypeName = "Button";

    bool interactable = true;
    float disabledAlpha = 1;  // opacity while `interactable` is false; 1 draws it as usual
    Event<> clicked;  // listeners added at run time

    // The player's click: RunListeners, only while the button is interactable.
    void Click();
    // Every listener, bound ones first, whether or not the button is interactable; a bound call that fails is one
    // error line and the rest still run. A press that comes from its own listeners (directly or through another
    // button) is one error line and runs nothing.
    void RunListeners();
    bool IsInteractable() const;

    void AddBoundListener(BoundCall call) { bound_.push_back(std::move(call)); }
    const std::vector<BoundCall>& boundListeners() const { return bound_; }

    void OnPointerClick(const PointerClick& click) override;

    static void Register(Registry& registry);

private:
    std::vector<BoundCall> bound_;
    bool running_ = false;  // its listeners are running
};

}  // namespace engine
