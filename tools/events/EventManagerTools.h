#pragma once
// The frame event scheduler: steps every started frame event once per frame, newest first, and drops each one whose
// step says it is over or fails. It also publishes the frame's clock values for the timers and anyone else.
// It lives on a scene object of its own, made on first use and kept across scene loads.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "tools/events/EventEntryBase.h"

namespace CorvelTools {

class EventManagerTools : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EventManagerTools";

    EventManagerTools();

    // The scheduler, made in the current engine if there is none yet or the stored one has been destroyed.
    // Throws std::logic_error when no engine is running.
    static EventManagerTools& Instance();

    // Starts an event: it takes its first step in the scheduler's next frame pass. Throws std::invalid_argument for
    // a null entry, before anything changes.
    static void StartEvent(std::shared_ptr<EventEntryBase> entry);
    // How many events the current scheduler holds.
    static int32_t EntriesCount() { return entriesCount; }

    // The engine's clock as of the scheduler's latest frame pass; 0 until a scheduler's first pass.
    static inline float time = 0;               // scaled seconds since the application started
    static inline float timeScale = 0;
    static inline float deltaTime = 0;          // scaled length of the last frame
    static inline float unscaledDeltaTime = 0;  // real length of the last frame

protected:
    void OnFrame() override;

private:
    void SyncCount() const;

    static inline engine::Handle<EventManagerTools> instance;
    // Mirrors the length of the current scheduler's list; a new scheduler starts again from 0.
    static inline int32_t entriesCount = 0;

    std::vector<std::shared_ptr<EventEntryBase>> deltaUpdateEntries;  // in the order they were started
};

}  // namespace CorvelTools
