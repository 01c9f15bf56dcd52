#pragma once
// Where a piece of the engine or a service says what went wrong or what it noticed: one line of text at a time, to
// the engine's log in the game and the driver, to a capture in tests. An empty sink takes nothing.
#include <functional>
#include <string>

namespace engine {

using LineSink = std::function<void(const std::string& line)>;

inline void Say(const LineSink& sink, const std::string& line) {
    if (sink) sink(line);
}

}  // namespace engine
