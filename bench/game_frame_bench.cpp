// One headless frame of the shipped game scene in the middle of a round, with the countdown running, against the
// engine's frame over 1000 idle components (frame_bench.cpp). The runtime, the scene and the round are set up once,
// through the driver, exactly as a scenario plays them, on the runtime the app tests play.
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/puzzle/LevelController.h"
#include "game/ui/GameManager.h"
#include "tests/support/GameRuntime.h"

namespace {

using nlohmann::json;

// Ten puzzles already played (so no tutorial holds the countdown) out of twelve.
json BootCommand() {
    json levels = json::array();
    for (int i = 0; i < 12; ++i) {
        std::string picture = "p";
        picture += std::to_string(i);  // not "p" + ...: g++ 12 warns falsely (-Wrestrict) about that form at -O2
        levels.push_back({{"spriteName", picture}, {"correctName", "كتاب"}, {"level", i + 1},
                          {"correctMessage", "أحسنت!"}, {"wrongMessage", "انتهى الوقت"}});
    }
    json records = json::array();
    for (int i = 0; i < 10; ++i) records.push_back({{"levelIndex", i}, {"wonLevel", true}});
    const json save = {{"sound", true}, {"music", true}, {"levelSaveDatas", records}, {"coins", 300},
                       {"noAds", false}, {"doubleTime", false}, {"infiniteHints", false}};
    return {{"do", "boot"}, {"scene", 1}, {"levels", levels}, {"prefs", {{"SaveData", save.dump()}}}};
}

// The runtime, booted and tapped into a round as the driver does it; null with *error when that fails.
std::unique_ptr<test::GameRuntime> StartRound(std::string* error) {
    std::unique_ptr<test::GameRuntime> game;
    try {
        game = std::make_unique<test::GameRuntime>();
    } catch (const std::exception& failure) {
        *error = failure.what();
        return nullptr;
    }
    for (const json& command : {BootCommand(), json{{"do", "tap"}, {"target", "/Canvas/MainMenu/PlayButton"}},
                                json{{"do", "frames"}, {"n", 60}}}) {
        const json reply = game->Do(command);
        if (!reply.value("ok", false)) {
            *error = "the round did not start: " + reply.dump();
            return nullptr;
        }
    }
    const game::LevelController* round = game::LevelController::Instance(game->engine());
    if (!round || !round->roundInProgress() || !game::GameManager::Static(game->engine()).IsGameRunning) {
        *error = "the round did not start";
        return nullptr;
    }
    return game;
}

void BM_GameFrame(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<test::GameRuntime> game = StartRound(&error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = game->engine();
    game::LevelController* round = game::LevelController::Instance(engine);

    int64_t frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        // Every 1000 frames (about 17 s) the countdown goes back to full, so it never runs out nor brings the hand.
        if (++frames % 1000 == 0) round->timer = round->initialTime;
        benchmark::ClobberMemory();
    }
    if (!round->roundInProgress()) state.SkipWithError("the round ended while it was measured");
}
BENCHMARK(BM_GameFrame);

}  // namespace
