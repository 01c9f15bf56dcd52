#pragma once
// The requests a double keeps pending until a script answers them, by key (a file name, an address): the oldest
// pending request of a key takes the next answer for it. A request the game dropped is skipped. Main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetworkStatusService.h"

namespace services {

template <class Answer>
class ScriptedRequests {
public:
    // `bound`: what the request allows (a fetch's byte cap), for the double to apply to its answer.
    std::unique_ptr<engine::PendingRequest<Answer>> Start(std::string key, size_t bound = 0) {
        auto slot = std::make_shared<Slot>(Slot{std::move(key), bound, std::nullopt});
        waiting_.push_back(slot);
        return std::make_unique<Request>(std::move(slot));
    }

    // The bound of the oldest live request of `key`; nullopt when none is pending.
    std::optional<size_t> PendingBound(std::string_view key) {
        if (const std::shared_ptr<Slot> slot = Oldest(key)) return slot->bound;
        return std::nullopt;
    }
    // The key of the oldest live request; nullopt when none is pending.
    std::optional<std::string> OldestKey() {
        std::erase_if(waiting_, [](const std::weak_ptr<Slot>& w) { return w.expired(); });
        if (waiting_.empty()) return std::nullopt;
        return waiting_.front().lock()->key;
    }
    // Answers the oldest live request of `key`; false when none is pending.
    bool Give(std::string_view key, Answer answer) {
        const std::shared_ptr<Slot> slot = Oldest(key);
        if (!slot) return false;
        slot->answer = std::move(answer);
        std::erase_if(waiting_, [&](const std::weak_ptr<Slot>& w) { return w.lock() == slot; });
        return true;
    }

private:
    struct Slot {
        std::string key;
        size_t bound;
        std::optional<Answer> answer;
    };
    class Request final : public engine::PendingRequest<Answer> {
    public:
        explicit Request(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
        std::optional<Answer> Poll() override { return slot_->answer; }

    private:
        std::shared_ptr<Slot> slot_;
    };

    std::shared_ptr<Slot> Oldest(std::string_view key) {
        std::erase_if(waiting_, [](const std::weak_ptr<Slot>& w) { return w.expired(); });
        for (const std::weak_ptr<Slot>& w : waiting_)
            if (std::shared_ptr<Slot> slot = w.lock(); slot && slot->key == key) return slot;
        return nullptr;
    }

    std::deque<std::weak_ptr<Slot>> waiting_;
};

}  // namespace services
