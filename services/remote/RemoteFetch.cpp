/*
 * Supports both ways of getting an answer: it derives the fetch limits from RemoteLimits, and it
 * wraps a local read as a web reply with status 200, so callers can check and parse either with
 * the same code.
 */
#include "services/remote/RemoteFetch.h"

#include <algorithm>

#include "engine/json/BoundedFile.h"

namespace services {

FetchLimits FetchLimitsOf(const RemoteLimits& limits) {
    // Connecting gets 5 seconds but no more than the whole wait: 15000 ms gives 5000, 2000 ms
    // gives 2000.
    const auto connect = std::min(limits.wait, std::chrono::milliseconds(5000));
    return FetchLimits{connect, limits.wait, std::chrono::seconds(5)};
}

engine::WebAnswer ReadLocalFile(const std::filesystem::path& file, size_t maxBytes) {
    std::string why;
    std::optional<std::string> bytes = engine::ReadBoundedFile(file, maxBytes, &why);
    if (!bytes) return engine::WebAnswer::Failure(file.filename().string() + " " + why);
    return engine::WebAnswer::Reply(200, std::move(*bytes));
}

std::string AnswerProblem(const engine::WebAnswer& answer) {
    // The fetch's own error comes before the status. Any status but 200 is a problem, other 2xx
    // codes included.
    if (!answer.error.empty()) return answer.error;
    if (answer.status != 200) return "HTTP " + std::to_string(answer.status);
    return {};
}

}  // namespace services
