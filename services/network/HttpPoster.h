#pragma once
// Posts small JSON texts to one http(s) address in the background, in the order given, for reports whose answer
// nobody reads (analytics events to a collector, scores to a games service). One worker thread of its own sends them
// through CurlFetch, bounded in time; at most kMaxQueued wait (the oldest go first past that, so a dead collector
// cannot make the game grow). Dropping the poster stops the transfer under way at once and joins the thread; what
// was still queued is not sent.
//
// A failure is not reported from the worker thread: the next Post, on the caller's thread, hands back the first
// failure since the last one that got through, so a dead collector costs one log line, not one per event.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "services/network/CurlFetch.h"

namespace services {

class HttpPoster {
public:
    static constexpr size_t kMaxQueued = 256;

    HttpPoster(std::string url, FetchLimits limits);
    ~HttpPoster();
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;

    // Queues one JSON text; the failure to tell, once, when posting has been failing.
    std::optional<std::string> Post(std::string json);
    // Blocks until the queue is empty (tests, and nothing else, wait for the thread).
    void Drain();

private:
    void Run(const std::stop_token& stop);

    CurlLibrary curl_;
    std::string url_;
    FetchLimits limits_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::string> queue_;
    bool sending_ = false;
    std::string failure_;  // the first failure of the current failing streak
    bool failureTold_ = false;
    std::jthread worker_;  // last: stopped and joined before the rest goes
};

}  // namespace services
