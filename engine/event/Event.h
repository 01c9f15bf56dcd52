#pragma once
// A multicast event. It starts with one do-nothing handler so raising it is always safe. Adding and removing replace
// the whole handler list by compare-and-swap, retried until it succeeds, so other threads may subscribe while the
// main thread raises; a raise works on a snapshot, so handlers may subscribe or unsubscribe while it runs.
//
// Add answers a Subscription, which removes the handler when it dies: a component keeps the subscriptions it makes
// as members, and its handlers go with it. The event may die first; the subscription then has nothing to remove.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/event/Subscription.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The handler runs at every raise until the answer is destroyed or reset; discarding it unsubscribes at once.
    Subscription Add(Handler handler) {
        const uint64_t id = core_->nextId.fetch_add(1, std::memory_order_relaxed);
        // Copied, not moved, into the list: a lost compare-and-swap runs the change again.
        core_->Update([&](List& list) { list.push_back({id, handler}); });
        return Subscription(core_, id);
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = core_->list.load(std::memory_order_acquire);
        for (const Entry& entry : *snapshot) entry.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    // Handlers, the do-nothing one included.
    size_t HandlerCount() const { return core_->list.load(std::memory_order_acquire)->size(); }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // What subscriptions reach: it lives while the event or a removal in progress holds it.
    struct Core final : detail::EventCore {
        Core() : list(std::make_shared<const List>(List{{0, [](Args...) {}}})) {}

        void Remove(uint64_t id) override {
            Update([id](List& handlers) { std::erase_if(handlers, [id](const Entry& e) { return e.id == id; }); });
        }

        template <class Change>
        void Update(Change change) {
            std::shared_ptr<const List> seen = list.load(std::memory_order_acquire);
            for (;;) {
                auto next = std::make_shared<List>(*seen);
                change(*next);
                std::shared_ptr<const List> replacement = std::move(next);
                if (list.compare_exchange_weak(seen, replacement, std::memory_order_acq_rel, std::memory_order_acquire))
                    return;
            }
        }

        std::atomic<std::shared_ptr<const List>> list;
        std::atomic<uint64_t> nextId{1};  // 0 is the do-nothing handler's, which no subscription removes
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
