#pragma once
// A multicast event. It starts with one do-nothing handler so raising it is always safe. Adding and removing replace
// the whole handler list by compare-and-swap, retried until it succeeds, so other threads may subscribe while the
// main thread raises; a raise works on a snapshot, so handlers may subscribe or unsubscribe while it runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Names one subscription, so it can be removed again.
using Subscription = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : list_(std::make_shared<const List>(List{{0, [](Args...) {}}})) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Add(Handler handler) {
        const Subscription id = nextId_.fetch_add(1, std::memory_order_relaxed);
        Update([&](List& list) { list.push_back({id, handler}); });
        return id;
    }

    // Removes one subscription; removing one that is not there changes nothing.
    void Remove(Subscription id) {
        if (id == 0) return;  // the do-nothing handler stays
        Update([&](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_.load(std::memory_order_acquire);
        for (const Entry& entry : *snapshot) entry.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    // Handlers, the do-nothing one included.
    size_t HandlerCount() const { return list_.load(std::memory_order_acquire)->size(); }

private:
    struct Entry {
        Subscription id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const List> seen = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            change(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(seen, replacement, std::memory_order_acq_rel, std::memory_order_acquire)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Subscription> nextId_{1};
};

}  // namespace engine
