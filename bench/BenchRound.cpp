/*
 * Brings a game to a running round for benchmarks by sending a session the same JSON commands a
 * script would. The boot command carries its own levels and save data, so the round does not
 * depend on the shipped catalogue.
 */
#include "bench/BenchRound.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "game/ui/GameManager.h"

namespace bench {

namespace {

using nlohmann::json;

// Builds twelve levels, numbered 1 to 12, that share one picture.
json BootCommand(const std::string& picture, int width, int height) {
    json levels = json::array();
    for (int i = 0; i < 12; ++i)
        levels.push_back({{"spriteName", picture}, {"correctName", "كتاب"}, {"level", i + 1},
                          {"correctMessage", "أحسنت!"}, {"wrongMessage", "انتهى الوقت"}});
    json records = json::array();
    // Marks indexes 0 to 9 as won, which leaves levels 11 and 12 without a record.
    for (int i = 0; i < 10; ++i) records.push_back({{"levelIndex", i}, {"wonLevel", true}});
    const json save = {{"sound", true}, {"music", true}, {"levelSaveDatas", records}, {"coins", 300},
                       {"noAds", false}, {"doubleTime", false}, {"infiniteHints", false}};
    // The save is dumped to text because the preference holds a string, not nested JSON.
    return {{"do", "boot"}, {"scene", 1}, {"screen", {width, height}}, {"levels", levels},
            {"prefs", {{"SaveData", save.dump()}}}};
}

}  // namespace

std::unique_ptr<test::GameRuntime> MakeBenchRuntime(std::string* error) {
    try {
        return std::make_unique<test::GameRuntime>();
    } catch (const std::exception& failure) {
        *error = failure.what();
        return nullptr;
    }
}

// The session must write to `replies`, since failures are found by searching that text. An earlier
// failed reply still in it also makes this return null.
game::LevelController* PlayIntoRound(app::Session& session, const std::ostringstream& replies, app::Runtime& runtime,
                                     const std::string& picture, int width, int height, std::string* error) {
    for (const json& command : {BootCommand(picture, width, height),
                                json{{"do", "tap"}, {"target", "/Canvas/MainMenu/PlayButton"}},
                                json{{"do", "frames"}, {"n", 60}}})
        session.HandleLine(command.dump());
    game::LevelController* round = game::LevelController::Instance(runtime.engine());
    if (!round || !round->roundInProgress() || !game::GameManager::Static(runtime.engine()).IsGameRunning ||
        replies.str().find("\"ok\":false") != std::string::npos) {
        *error = "the round did not start: " + replies.str();
        return nullptr;
    }
    return round;
}

}  // namespace bench
