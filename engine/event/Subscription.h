#pragma once
// One handler added to an Event, owned: destroying or resetting the subscription removes the handler. Move-only.
// Safe whichever dies first: once the event is gone there is nothing left to remove.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// The part of an event that a subscription removes its handler from.
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> event, uint64_t id) : event_(std::move(event)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : event_(std::move(other.event_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::move(other.event_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now; nothing happens when there is none or its event is gone.
    void Reset() {
        if (id_ == 0) return;
        if (const std::shared_ptr<detail::EventCore> event = event_.lock()) event->Remove(id_);
        event_.reset();
        id_ = 0;
    }
    // Holds a handler of an event that is still there.
    bool Active() const { return id_ != 0 && !event_.expired(); }

private:
    std::weak_ptr<detail::EventCore> event_;
    uint64_t id_ = 0;
};

}  // namespace engine
