/*
 * Passes each log line to the sinks in turn, then stores it while capturing is on.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    for (const auto& sink : sinks_) sink(line);
    // Moved last, since the sinks read the same line.
    if (capturing_) captured_.push_back(std::move(line));
}

std::vector<LogLine> Log::TakeCaptured() {
    std::vector<LogLine> out;
    // Leaves the store empty while capturing stays on, so later lines start a new batch.
    out.swap(captured_);
    return out;
}

Log::Sink Log::StderrSink() {
    return [](const LogLine& line) {
        std::fprintf(stderr, "%s%.*s\n", line.level == LogLevel::Error ? "error: " : "", static_cast<int>(line.text.size()),
                     line.text.data());
    };
}

}  // namespace engine
