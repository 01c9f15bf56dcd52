#pragma once
// The leaderboard double: records each submission as {"call":"submit","board":"levels","score":0}.
#include "services/ScriptedService.h"
#include "services/leaderboard/Leaderboard.h"

namespace services {

class ScriptedLeaderboard final : public Leaderboard, public ScriptedService {
public:
    ScriptedLeaderboard() = default;

    std::string_view serviceName() const override { return "leaderboard"; }

    void SubmitScore(std::string_view board, int64_t score) override;
};

}  // namespace services
