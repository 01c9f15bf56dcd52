#pragma once
// The games service's leaderboards: the game submits a score to a board it names by its own name ("levels"); the
// service maps that name to the board's account identifier from the settings. No answer comes back.
#include <cstdint>
#include <string_view>

namespace services {

class Leaderboard {
public:
    virtual ~Leaderboard() = default;

    virtual void SubmitScore(std::string_view board, int64_t score) = 0;
};

}  // namespace services
