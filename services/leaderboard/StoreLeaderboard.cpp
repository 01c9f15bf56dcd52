/*
 * Looks up a submitted score's board, queues the score for the optional poster, then writes it to
 * the store only if it beats the value there. Submitting and reading back share KeyOf, so both use
 * the same store entry. The name maps are filled at construction and never change.
 */
#include "services/leaderboard/StoreLeaderboard.h"

#include <nlohmann/json.hpp>

#include "engine/store/PreferenceStore.h"

namespace services {

StoreLeaderboard::StoreLeaderboard(engine::PreferenceStore& store,
                                   std::map<std::string, std::string, std::less<>> boards, engine::LineSink onError,
                                   std::string postAddress)
    : store_(store), ids_(std::move(boards)), onError_(std::move(onError)) {
    // Walks ids_, since `boards` has been moved from; an identifier "b7" gives the key
    // "Leaderboard.b7".
    for (const auto& [name, id] : ids_) keys_.emplace(name, std::string(kKeyPrefix) + id);
    if (!postAddress.empty()) poster_ = std::make_unique<HttpPoster>(std::move(postAddress), FetchLimits{});
}

StoreLeaderboard::~StoreLeaderboard() = default;

const std::string* StoreLeaderboard::KeyOf(std::string_view board) const {
    const auto it = keys_.find(board);
    return it == keys_.end() ? nullptr : &it->second;
}

void StoreLeaderboard::SubmitScore(std::string_view board, int64_t score) {
    const std::string* key = KeyOf(board);
    if (!key) {
        if (onError_) onError_("leaderboard: no board \"" + std::string(board) + "\" in the settings; score " +
                               std::to_string(score) + " not kept");
        return;
    }
    if (poster_) {
        // The find cannot miss: keys_ has the same names as ids_, and KeyOf found this one.
        const nlohmann::json post = {{"board", ids_.find(board)->second}, {"score", score}};
        if (std::optional<std::string> failure = poster_->Post(post.dump()); failure && onError_)
            onError_("leaderboard post: " + *failure);
    }
    const std::optional<int64_t> best = store_.GetInt(*key);
    // With a best of 12, 12 and 9 stop here and 13 is stored; a first score is stored even if zero
    // or negative.
    if (best && *best >= score) return;
    store_.SetInt(*key, score);
    store_.Save();  // the store reports a failed save itself and keeps the value pending
}

std::optional<int64_t> StoreLeaderboard::Best(std::string_view board) const {
    const std::string* key = KeyOf(board);
    return key ? store_.GetInt(*key) : std::nullopt;
}

}  // namespace services
