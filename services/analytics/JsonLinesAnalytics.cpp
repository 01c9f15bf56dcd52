#include "services/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace services {

namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string NewSessionId() {
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::string gameKey, ErrorSink onError)
    : file_(std::move(file)), gameKey_(std::move(gameKey)), session_(NewSessionId()), onError_(std::move(onError)) {}

void JsonLinesAnalytics::Initialize() { Append({{"event", "initialize"}}); }

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view name) {
    Append({{"event", "progression"}, {"status", ProgressionStatusName(status)}, {"name", name}});
}

void JsonLinesAnalytics::CustomEvent(std::string_view id) { Append({{"event", "custom"}, {"id", id}}); }

void JsonLinesAnalytics::Append(nlohmann::json event) {
    event["time"] = UtcNow();
    event["session"] = session_;
    event["game"] = gameKey_;
    // Text that is not UTF-8 is written with replacement characters rather than losing the event.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // One write() of the whole line on an O_APPEND descriptor: lines never interleave or split between writers.
    const auto fail = [&](const char* what, int code) {
        if (failing_) return;
        failing_ = true;
        if (onError_) onError_("analytics: cannot " + std::string(what) + " " + file_.string() + ": " + std::strerror(code));
    };
    FileDescriptor out{::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
    if (out.fd < 0) return fail("open", errno);
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(out.fd, line.data() + written, line.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write to", errno);
        }
        written += static_cast<size_t>(n);
    }
    failing_ = false;
}

}  // namespace services
