/*
 * Hands each submitted score to RecordCall unfiltered, whatever the board name or value.
 */
#include "services/leaderboard/ScriptedLeaderboard.h"

namespace services {

void ScriptedLeaderboard::SubmitScore(std::string_view board, int64_t score) {
    RecordCall({{"call", "submit"}, {"board", board}, {"score", score}});
}

}  // namespace services
