#pragma once
// The frame event scheduler: steps every started frame event once per frame, newest first, and drops each one whose
// step says it is over or fails. It also publishes the frame's clock values for the timers and anyone else.
// It lives on a scene object of its own, made on first use in its engine and kept across scene loads.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "tools/events/EventEntryBase.h"
#include "tools/events/FrameClock.h"

namespace CorvelTools {

class EventManagerTools : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EventManagerTools";

    // What the tools keep per engine: the engine's clock as of the scheduler's latest frame pass (time, timeScale,
    // deltaTime, unscaledDeltaTime; see FrameClock.h), the length of the scheduler's list, and the scheduler itself.
    struct Statics : FrameClock {
    private:
        friend class EventManagerTools;
        // Mirrors the length of the current scheduler's list; a new scheduler starts again from 0.
        int32_t entriesCount = 0;
        engine::Handle<EventManagerTools> instance;
    };
    static Statics& Static(engine::Engine& engine);

    EventManagerTools();

    // The engine's scheduler, made there if there is none yet or the stored one has been destroyed.
    static EventManagerTools& Instance(engine::Engine& engine);

    // Starts an event in that engine: it takes its first step in the scheduler's next frame pass. Throws
    // std::invalid_argument for a null entry, before anything changes.
    static void StartEvent(engine::Engine& engine, std::shared_ptr<EventEntryBase> entry);
    // How many events the engine's scheduler holds.
    static int32_t EntriesCount(engine::Engine& engine) { return Static(engine).entriesCount; }

protected:
    void OnFrame() override;

private:
    void SyncCount(Statics& statics) const;

    std::vector<std::shared_ptr<EventEntryBase>> deltaUpdateEntries;  // in the order they were started
};

}  // namespace CorvelTools
