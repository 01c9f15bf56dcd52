#include "tools/events/EventManagerTools.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace CorvelTools {

EventManagerTools::EventManagerTools() { deltaUpdateEntries.reserve(64); }

EventManagerTools& EventManagerTools::Instance() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) throw std::logic_error("EventManagerTools needs a running engine");
    EventManagerTools* live = instance.Get();
    // One that is about to be destroyed, or belongs to an engine that is no longer the current one, would take
    // events that never run.
    if (live && !live->IsDestroyed() && &live->engine() == engine) return *live;

    engine::SceneObject& object = engine->CreateObject(std::string(kTypeName));
    EventManagerTools& made = object.AddComponent<EventManagerTools>();
    object.KeepAcrossSceneLoads();
    instance = made.handleAs<EventManagerTools>();
    // A new scheduler has an empty list and has not seen a frame yet.
    entriesCount = 0;
    time = timeScale = deltaTime = unscaledDeltaTime = 0;
    return made;
}

void EventManagerTools::StartEvent(std::shared_ptr<EventEntryBase> entry) {
    if (!entry) throw std::invalid_argument("EventManagerTools::StartEvent needs an entry, not null");
    entry->Initialize();
    // The count follows the scheduler's list, so the scheduler is obtained (and maybe made, which resets the count)
    // before the count goes up.
    EventManagerTools& scheduler = Instance();
    scheduler.deltaUpdateEntries.push_back(std::move(entry));
    scheduler.SyncCount();
    scheduler.SetMoving(true);  // events step every frame until they are over
}

void EventManagerTools::SyncCount() const {
    // A scheduler that has been replaced keeps its own list but no longer owns the shared count.
    if (instance.Get() == this) entriesCount = static_cast<int32_t>(deltaUpdateEntries.size());
}

void EventManagerTools::OnFrame() {
    const engine::Clock& clock = engine().clock();
    time = static_cast<float>(clock.time);
    timeScale = static_cast<float>(clock.timeScale);
    deltaTime = static_cast<float>(clock.deltaTime);
    unscaledDeltaTime = static_cast<float>(clock.unscaledDeltaTime);

    // Newest first. The length is read once, so an event started by a callback lies beyond the walk and takes its
    // first step in the next pass. A finished event's slot is emptied during the walk and the list closed up after
    // it, in order: erasing mid-walk would move entries while a callback may be appending to the list.
    bool anyDropped = false;
    for (size_t i = deltaUpdateEntries.size(); i-- > 0;) {
        bool over;
        try {
            over = deltaUpdateEntries[i]->OperateAndCheck();
        } catch (...) {
            over = true;  // a failing event is dropped quietly; the others go on
        }
        if (!over) continue;
        // Moved out first: releasing the entry may run a callback's captures, which may start events.
        std::shared_ptr<EventEntryBase> finished = std::move(deltaUpdateEntries[i]);
        anyDropped = true;
    }
    if (anyDropped) std::erase(deltaUpdateEntries, nullptr);
    SyncCount();
    SetMoving(!deltaUpdateEntries.empty());
}

}  // namespace CorvelTools
