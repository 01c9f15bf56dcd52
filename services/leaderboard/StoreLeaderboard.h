#pragma once
// The desktop leaderboard: the best score of each board is kept in the preference store under
// "Leaderboard." + the board's account identifier. A lower score than the best leaves it; a better one is saved at
// once, so a crash never loses a best score. A board the settings do not name is refused with one line through
// `onError` (a misspelt board name must not quietly start a board of its own). Optionally every score is also
// posted to the games service's address (HttpPoster).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log/LineSink.h"
#include "services/leaderboard/Leaderboard.h"
#include "services/network/HttpPoster.h"

namespace engine {
class PreferenceStore;
}

namespace services {

class StoreLeaderboard final : public Leaderboard {
public:
    static constexpr std::string_view kKeyPrefix = "Leaderboard.";

    // `boards`: the game's board names to their account identifiers. The store must outlive this.
    // `postAddress`: when given, every score is also posted there as {"board": id, "score": n}.
    StoreLeaderboard(engine::PreferenceStore& store, std::map<std::string, std::string, std::less<>> boards,
                     engine::LineSink onError, std::string postAddress = {});
    ~StoreLeaderboard() override;

    void SubmitScore(std::string_view board, int64_t score) override;

    // The best score kept for a board, nullopt when none was submitted or the board is unknown.
    std::optional<int64_t> Best(std::string_view board) const;
    HttpPoster* poster() const { return poster_.get(); }

private:
    const std::string* KeyOf(std::string_view board) const;

    engine::PreferenceStore& store_;
    std::map<std::string, std::string, std::less<>> keys_;  // board name -> store key
    std::map<std::string, std::string, std::less<>> ids_;   // board name -> account identifier
    engine::LineSink onError_;
    std::unique_ptr<HttpPoster> poster_;
};

}  // namespace services
