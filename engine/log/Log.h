#pragma once
// The engine's log: plain info lines and error lines, written to a sink the host chooses (stderr on the desktop, a
// capture for tests and the headless driver).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Adds a sink; every line goes to every sink in the order they were added.
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void ClearSinks() { sinks_.clear(); }

    // Keeps every line for later reading (tests and the driver's log verb), from now until StopCapture, which drops
    // what was not read.
    void StartCapture() { capturing_ = true; }
    void StopCapture() {
        capturing_ = false;
        captured_.clear();
    }
    std::vector<LogLine> TakeCaptured();
    const std::vector<LogLine>& captured() const { return captured_; }

    static Sink StderrSink();

private:
    std::vector<Sink> sinks_;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
};

}  // namespace engine
