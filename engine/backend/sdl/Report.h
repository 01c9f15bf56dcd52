#pragma once
// Where the SDL backend's pieces say what went wrong: one line each, to the engine's log on the desktop and in the
// driver, to a capture in tests. Null reports nowhere.
#include <functional>
#include <string>

namespace engine::sdl {

using Report = std::function<void(const std::string& line)>;

inline void Say(const Report& report, const std::string& line) {
    if (report) report(line);
}

}  // namespace engine::sdl
