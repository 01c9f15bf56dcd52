#include "services/analytics/JsonLinesAnalytics.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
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

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::string gameKey, engine::LineSink onError,
                                       std::string collector, uintmax_t maxFileBytes)
    : file_(std::move(file)),
      gameKey_(std::move(gameKey)),
      session_(NewSessionId()),
      onError_(std::move(onError)),
      maxFileBytes_(maxFileBytes) {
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
    if (collector_)
        if (std::optional<std::string> failure = collector_->Post(line.substr(0, line.size() - 1)); failure && onError_)
            onError_("analytics collector: " + *failure);

    // A file that cannot be moved aside still takes the event: it is told once, and losing events would be worse.
    std::string why;
    if (!MakeRoomFor(line.size(), &why)) {
        if (!rotationFailing_ && onError_) onError_("analytics: " + why);
        rotationFailing_ = true;
    } else {
        rotationFailing_ = false;
    }
    // The whole line in one append: lines never interleave or split between writers.
    if (!engine::AppendToFile(file_, line, &why)) {
        if (!failing_ && onError_) onError_("analytics: " + why);
        failing_ = true;
        return;
    }
    failing_ = false;
}

std::filesystem::path JsonLinesAnalytics::olderFile() const {
    std::filesystem::path older = file_;
    older += ".1";
    return older;
}

bool JsonLinesAnalytics::MakeRoomFor(size_t bytes, std::string* error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    // No file yet (or none readable, which the append reports), or room left: nothing to move. An empty file stays,
    // whatever the line's size.
    if (ec || size == 0 || size + bytes <= maxFileBytes_) return true;
    std::filesystem::rename(file_, olderFile(), ec);
    if (ec) {
        *error = "cannot move the full " + file_.string() + " to " + olderFile().string() + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace services
