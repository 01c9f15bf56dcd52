#include "game/ui/PopupManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Wait.h"
#include "game/GameServices.h"
#include "game/puzzle/RoundStarts.h"

namespace game {

void PopupManager::OnStart() {
    PublishInstance();
    roundStarts_ = FollowRoundStarts(*this, &PopupManager::Instance_OnLevelStart);
}

// The flag is the engine's and outlives the manager; with the routine that clears it stopped, it would hold every
// later countdown (the next game scene's too) until the application happened to regain the focus.
void PopupManager::OnDeactivated() {
    if (IsPublishedInstance()) Static(engine()).IsShowing = false;
}

void PopupManager::OnDestroyed() {
    roundStarts_.Reset();
    RetractInstance();
}

int32_t PopupManager::Interval() const {
    const GameServices* services = GameServices::Of(engine());
    const bool hasLeft = services && services->store().GetInt(kCounterKey, 0) == 1;
    return hasLeft ? kIntervalAfterLeaving : kInterval;
}

void PopupManager::Instance_OnLevelStart() {
    ++counter_;
    if (counter_ < Interval()) return;
    counter_ = 0;
    if (engine::SceneObject* container = popupPanel.Get()) container->SetActive(true);
    Static(engine()).IsShowing = true;
    StartRoutine(WaitUntilClick());
    const int count = static_cast<int>(panels.size());
    const int chosen = count > 0 ? engine().random().Range(0, count) : 0;
    for (int i = 0; i < count; ++i)
        if (engine::SceneObject* panel = panels[static_cast<size_t>(i)].Get()) panel->SetActive(i == chosen);
}

engine::Routine PopupManager::WaitUntilClick() {
    // A touch that is still held from before the popup counts only from the next frame on.
    co_await engine::EndOfFrameWait{};
    GameServices* installed = GameServices::Of(engine());
    const engine::Handle<GameServices> services = installed ? installed->handleAs<GameServices>() : nullptr;
    // Named, not a temporary of the co_await: g++ 12 destroys such a temporary twice when it holds a lambda whose
    // captures have destructors.
    // Only input ends it, so a popup waiting for the finger draws no frames of its own.
    const engine::UntilWait touched(
        [services] {
            const GameServices* input = services.Get();
            return input && input->input().AnyButtonHeld();
        },
        engine::Wake::OnEvents());
    co_await touched;
    Static(engine()).IsShowing = false;
}

void PopupManager::OnFocusChanged(bool focused) {
    if (!focused) {
        // Kept at once: an application sent to the background may be ended there without another word.
        if (GameServices* services = GameServices::Of(engine())) {
            services->store().SetInt(kCounterKey, 1);
            services->store().Save();
        }
        return;
    }
    Static(engine()).IsShowing = false;
}

void PopupManager::Register(engine::Registry& registry) {
    registry.Add<PopupManager>()
        .StaticField("IsShowing", &PopupManager::Statics::IsShowing)
        .StaticProperty("Instance", [](engine::Engine& e) { return PopupManager::InstanceHandle(e); })
        .Field("popupPanel", &PopupManager::popupPanel)
        .Field("panels", &PopupManager::panels)
        .Property("counter", &PopupManager::counter)
        .Operation("Instance_OnLevelStart", &PopupManager::Instance_OnLevelStart)
        .Operation("WaitUntilClick", [](PopupManager& popups) { popups.StartRoutine(popups.WaitUntilClick()); });
}

}  // namespace game
