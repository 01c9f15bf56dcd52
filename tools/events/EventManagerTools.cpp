#include "tools/events/EventManagerTools.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tools/events/Timer_DeltaTimeEventEntry.h"

namespace CorvelTools {

EventManagerTools::EventManagerTools() { deltaUpdateEntries.reserve(64); }

EventManagerTools::Statics& EventManagerTools::Static(engine::Engine& engine) { return engine.Shared<Statics>(); }

EventManagerTools& EventManagerTools::Instance(engine::Engine& engine) {
    Statics& statics = Static(engine);
    EventManagerTools* live = statics.instance.Get();
    // One that is about to be destroyed would take events that never run.
    if (live && !live->IsDestroyed()) return *live;

    engine::SceneObject& object = engine.CreateObject(std::string(kTypeName));
    EventManagerTools& made = object.AddComponent<EventManagerTools>();
    object.KeepAcrossSceneLoads();
    // A new scheduler has an empty list and has not seen a frame yet.
    static_cast<FrameClock&>(statics) = FrameClock();
    statics.entriesCount = 0;
    statics.instance = made.handleAs<EventManagerTools>();
    return made;
}

void EventManagerTools::StartEvent(engine::Engine& engine, std::shared_ptr<EventEntryBase> entry) {
    if (!entry) throw std::invalid_argument("EventManagerTools::StartEvent needs an entry, not null");
    entry->Initialize();
    // The count follows the scheduler's list, so the scheduler is obtained (and maybe made, which resets the count)
    // before the count goes up.
    EventManagerTools& scheduler = Instance(engine);
    Statics& statics = Static(engine);
    entry->clock_ = &statics;
    scheduler.deltaUpdateEntries.push_back(std::move(entry));
    scheduler.SyncCount(statics);
    scheduler.SetMoving(true);  // events step every frame until they are over
}

void EventManagerTools::SyncCount(Statics& statics) const {
    // A scheduler that has been replaced keeps its own list but no longer owns the shared count.
    if (statics.instance.Get() == this) statics.entriesCount = static_cast<int32_t>(deltaUpdateEntries.size());
}

void EventManagerTools::OnFrame() {
    const engine::Clock& clock = engine().clock();
    Statics& statics = Static(engine());
    statics.time = static_cast<float>(clock.time);
    statics.timeScale = static_cast<float>(clock.timeScale);
    statics.deltaTime = static_cast<float>(clock.deltaTime);
    statics.unscaledDeltaTime = static_cast<float>(clock.unscaledDeltaTime);
    // A negative time scale would run timers backwards; time that goes nowhere adds nothing.
    auto forward = [](float d) { return d > 0 ? d : 0.0f; };
    statics.advance[0] = forward(statics.deltaTime);
    statics.advance[1] = forward(statics.unscaledDeltaTime);

    // Newest first. The length is read once, so an event started by a callback lies beyond the walk and takes its
    // first step in the next pass. A finished event's slot is emptied during the walk and the list closed up after
    // it, in order: erasing mid-walk would move entries while a callback may be appending to the list.
    bool anyDropped = false;
    for (size_t i = deltaUpdateEntries.size(); i-- > 0;) {
        bool over;
        try {
            EventEntryBase& entry = *deltaUpdateEntries[i];
            over = entry.steppedInPlace_ ? static_cast<Timer_DeltaTimeEventEntry&>(entry).Step() : entry.OperateAndCheck();
        } catch (...) {
            over = true;  // a failing event is dropped quietly; the others go on
        }
        if (!over) continue;
        // Moved out first: releasing the entry may run a callback's captures, which may start events.
        std::shared_ptr<EventEntryBase> finished = std::move(deltaUpdateEntries[i]);
        anyDropped = true;
    }
    if (anyDropped) std::erase(deltaUpdateEntries, nullptr);
    SyncCount(statics);
    SetMoving(!deltaUpdateEntries.empty());
}

}  // namespace CorvelTools
