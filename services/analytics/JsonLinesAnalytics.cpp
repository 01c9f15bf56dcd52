/*
 * Turns each analytics call into a JSON object and passes it to Append, which stamps it with time,
 * session and game key, queues it for the collector if there is one, and then appends it to the
 * file. The two deliveries are independent: a failing one does not hold back the other.
 */
#include "services/analytics/JsonLinesAnalytics.h"

#include <cstdio>
#include <random>

#include "engine/platform/Files.h"
#include "engine/platform/WallClock.h"

namespace services {

namespace {

// Two 32-bit random numbers of eight hex digits each make 16 characters; the 17th place holds the
// closing zero.
std::string NewSessionId() {
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::string gameKey, ErrorSink onError,
                                       std::string collector)
    : file_(std::move(file)), gameKey_(std::move(gameKey)), session_(NewSessionId()), onError_(std::move(onError)) {
    if (!collector.empty()) collector_ = std::make_unique<HttpPoster>(std::move(collector), FetchLimits{});
}

JsonLinesAnalytics::~JsonLinesAnalytics() = default;

void JsonLinesAnalytics::Initialize() { Append({{"event", "initialize"}}); }

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view name) {
    Append({{"event", "progression"}, {"status", ProgressionStatusName(status)}, {"name", name}});
}

void JsonLinesAnalytics::CustomEvent(std::string_view id) { Append({{"event", "custom"}, {"id", id}}); }

void JsonLinesAnalytics::Append(nlohmann::json event) {
    event["time"] = engine::UtcNow();
    event["session"] = session_;
    event["game"] = gameKey_;
    // Text that is not UTF-8 is written with replacement characters rather than losing the event.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The file's line break is cut off for the collector. Post only queues the text, so a failure
    // returned here belongs to an earlier post, not to this event.
    if (collector_)
        if (std::optional<std::string> failure = collector_->Post(line.substr(0, line.size() - 1)); failure && onError_)
            onError_("analytics collector: " + *failure);

    // The whole line in one append: lines never interleave or split between writers.
    std::string why;
    if (!engine::AppendToFile(file_, line, &why)) {
        if (!failing_ && onError_) onError_("analytics: " + why);
        failing_ = true;
        return;
    }
    failing_ = false;
}

}  // namespace services
