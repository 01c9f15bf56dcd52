/*
 * Passes JSON texts from Post to a worker thread, which sends them one at a time. mutex_ guards
 * the queue, sending_ and the failure state, and changed_ serves both directions: it wakes Run for
 * new work and Drain when a send ends.
 */
#include "services/network/HttpPoster.h"

namespace services {

HttpPoster::HttpPoster(std::string url, FetchLimits limits)
    : url_(std::move(url)), limits_(limits), worker_([this](std::stop_token stop) { Run(stop); }) {}

HttpPoster::~HttpPoster() {
    worker_.request_stop();
    changed_.notify_all();
}

std::optional<std::string> HttpPoster::Post(std::string json) {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back(std::move(json));
    changed_.notify_all();
    if (failure_.empty() || failureTold_) return std::nullopt;
    failureTold_ = true;
    return failure_;
}

void HttpPoster::Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !sending_; });
}

void HttpPoster::Run(const std::stop_token& stop) {
    for (;;) {
        FetchRequest request{.url = url_, .maxBytes = 4096, .limits = limits_, .postType = "application/json"};
        {
            std::unique_lock lock(mutex_);
            // False only when a stop was asked for and nothing is queued.
            if (!changed_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            request.postBody = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, or Drain could see an empty queue while this
            // text is still on its way.
            sending_ = true;
        }
        const engine::WebAnswer answer = CurlFetch(request, stop);
        std::string problem = answer.error;
        if (problem.empty() && (answer.status < 200 || answer.status > 299))
            problem = "HTTP " + std::to_string(answer.status);
        std::lock_guard lock(mutex_);
        sending_ = false;
        if (problem.empty()) {
            failure_.clear();
            failureTold_ = false;
        } else if (failure_.empty()) {
            // A 500 followed by a timeout keeps "HTTP 500" until a status from 200 to 299 clears
            // it.
            failure_ = problem;
        }
        changed_.notify_all();
    }
}

}  // namespace services
