#pragma once
// The input source of a headless session: the driver (or a test) pushes the events a player or a window would make,
// and the host takes them, in order, when it next drains its input.
#include <deque>
#include <utility>

#include "engine/backend/InputSource.h"

namespace engine {

class ScriptedInput final : public InputSource {
public:
    void Push(InputEvent event) { events_.push_back(std::move(event)); }
    bool Poll(InputEvent& event) override {
        if (events_.empty()) return false;
        event = std::move(events_.front());
        events_.pop_front();
        return true;
    }
    size_t pending() const { return events_.size(); }

private:
    std::deque<InputEvent> events_;
};

}  // namespace engine
