// One headless frame of the shipped game scene in the middle of a round, with the countdown running, against the
// engine's frame over 1000 idle components (frame_bench.cpp). The runtime, the scene and the round are set up once,
// through the driver, exactly as a scenario plays them.
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/driver/Runtime.h"
#include "app/driver/Session.h"
#include "app/driver/TempDir.h"
#include "game/puzzle/LevelController.h"
#include "game/ui/GameManager.h"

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

void BM_GameFrame(benchmark::State& state) {
    std::string error;
    std::optional<app::TempDir> data = app::TempDir::Create("kalimor-bench-", &error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::RuntimeSettings settings;
    settings.services = app::RuntimeSettings::Services::Scripted;
    settings.dataDir = data->path();
    settings.assetsDir = KALIMOR_SOURCE_ASSETS;
    std::unique_ptr<app::Runtime> runtime = app::Runtime::Create(settings, &error);
    if (!runtime) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream replies;
    app::Session session(*runtime, replies);
    for (const json& command : {BootCommand(), json{{"do", "tap"}, {"target", "/Canvas/MainMenu/PlayButton"}},
                                json{{"do", "frames"}, {"n", 60}}})
        session.HandleLine(command.dump());
    engine::Engine& engine = runtime->engine();
    game::LevelController* round = game::LevelController::Instance(engine);
    if (!round || !round->roundInProgress() || !game::GameManager::Static(engine).IsGameRunning ||
        replies.str().find("\"ok\":false") != std::string::npos) {
        state.SkipWithError(("the round did not start: " + replies.str()).c_str());
        return;
    }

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
