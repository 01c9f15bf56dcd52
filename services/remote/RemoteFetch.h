#pragma once
// What the desktop remote services share: a bounded GET on a worker thread whose answer is turned into the
// service's own on that thread, and a bounded local read.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/NetworkStatusService.h"
#include "services/network/CurlFetch.h"
#include "services/network/ThreadedRequest.h"
#include "services/remote/RemoteLimits.h"

namespace services {

FetchLimits FetchLimitsOf(const RemoteLimits& limits);

template <class Answer>
std::unique_ptr<engine::PendingRequest<Answer>> StartFetch(std::string url, size_t maxBytes, const RemoteLimits& limits,
                                                           std::function<Answer(engine::WebAnswer)> read) {
    FetchRequest request{.url = std::move(url), .maxBytes = maxBytes, .limits = FetchLimitsOf(limits)};
    return std::make_unique<ThreadedRequest<Answer>>(
        [request = std::move(request), read = std::move(read)](std::stop_token stop) {
            return read(CurlFetch(request, stop));
        });
}

// The file's bytes as an answer with status 200, or the reason it cannot be read.
engine::WebAnswer ReadLocalFile(const std::filesystem::path& file, size_t maxBytes);

// "" when the answer is a 200 with its body; otherwise why not ("HTTP 500", the fetch's error).
std::string AnswerProblem(const engine::WebAnswer& answer);

}  // namespace services
