#pragma once
// A pending request worked on by a thread of its own: the work runs once and its answer is kept for Poll. Dropping
// the request asks the work to stop and joins the thread, so no thread outlives it; the work must therefore return
// promptly once its stop token is requested.
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "engine/net/NetworkStatusService.h"

namespace services {

template <class Answer>
class ThreadedRequest final : public engine::PendingRequest<Answer> {
public:
    explicit ThreadedRequest(std::function<Answer(std::stop_token)> work)
        : worker_([this, work = std::move(work)](std::stop_token stop) {
              Answer answer = work(stop);
              std::lock_guard lock(mutex_);
              answer_ = std::move(answer);
          }) {}

    std::optional<Answer> Poll() override {
        std::lock_guard lock(mutex_);
        return answer_;
    }

private:
    std::mutex mutex_;
    std::optional<Answer> answer_;
    std::jthread worker_;  // last: stopped and joined before the members it writes go
};

}  // namespace services
