/*
 * Finds the object's Button once at creation, then at each activation clears the click mark and
 * lists itself with GameManager, whose back press reads both `clicked` and `button`.
 */
#include "game/ui/OnEnableSetBackButtonAction.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/ui/GameManager.h"

namespace game {

void OnEnableSetBackButtonAction::OnCreated() {
    engine::Button* own = object().GetComponent<engine::Button>();
    if (own)
        button = own->handleAs<engine::Button>();
    else
        engine().log().Error("OnEnableSetBackButtonAction on " + object().path() +
                             ": the object has no Button, so the back key cannot press it");
}

void OnEnableSetBackButtonAction::OnActivated() {
    // An entry still in the list is not added again, so clearing the mark is what makes it
    // pressable after an earlier click.
    clicked = false;
    GameManager::AddButtonAction(engine(), *this);
}

void OnEnableSetBackButtonAction::OnPointerClick(const engine::PointerClick&) { clicked = true; }

void OnEnableSetBackButtonAction::Register(engine::Registry& registry) {
    registry.Add<OnEnableSetBackButtonAction>()
        .Field("clicked", &OnEnableSetBackButtonAction::clicked)
        .Field("button", &OnEnableSetBackButtonAction::button);
}

}  // namespace game
