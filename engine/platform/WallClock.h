#pragma once
// The wall clock's date and time, for records that people and other programs read (an analytics line's timestamp).
// The game's own time is the engine's Clock; this one is never used to measure play.
#include <chrono>
#include <string>

namespace engine {

// `when` as ISO 8601 in UTC to the second: "2024-02-29T23:59:59Z".
std::string UtcTimestamp(std::chrono::system_clock::time_point when);

// The present moment, as UtcTimestamp writes it.
std::string UtcNow();

}  // namespace engine
