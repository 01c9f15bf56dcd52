#pragma once
// Lets the back key press a button: put it on a screen's or panel's back, close or continue button. Each time it
// becomes active it joins GameManager's list of back-key targets (keeping its place if still listed) unmarked; a
// pointer click on its object marks it, so the next back press passes over it, the panel having been dealt with.
//
// Put it before the Button on the object, or anywhere: a click reaches every receiver that was live when it landed,
// so a button that closes its own panel still marks its companion.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickReceiver.h"

namespace engine {
class Registry;
}

namespace game {

class OnEnableSetBackButtonAction : public engine::Component, public engine::ClickReceiver {
public:
    static constexpr std::string_view kTypeName = "OnEnableSetBackButtonAction";

    bool clicked = false;                   // clicked with the pointer since it last became active
    engine::Handle<engine::Button> button;  // the Button of its own object, found when it is created

    void OnPointerClick(const engine::PointerClick& click) override;

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnActivated() override;
};

}  // namespace game
