// One drawn frame of the desktop game mid-round at 1080x1920 with SDL's software renderer, every item drawn again
// (as when the countdown bar moves), against one frame of the minimal SDL2 program's round-like screen
// (desktop/MinimalRound.h) with the same renderer and size. The game's frame includes its engine frame.
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/driver/Session.h"
#include "app/runtime/Runtime.h"
#include "bench/desktop/MinimalRound.h"
#include "engine/backend/sdl/OffscreenCanvas.h"
#include "engine/platform/TempFolder.h"
#include "game/puzzle/LevelController.h"

namespace {

using nlohmann::json;

constexpr int kWidth = 1080, kHeight = 1920;

// Ten puzzles already played (so no tutorial covers the board) out of twelve, each a real picture.
json BootCommand() {
    json levels = json::array();
    for (int i = 0; i < 12; ++i)
        levels.push_back({{"spriteName", "bear"}, {"correctName", "دب"}, {"level", i + 1},
                          {"correctMessage", "أحسنت!"}, {"wrongMessage", "انتهى الوقت"}});
    json records = json::array();
    for (int i = 0; i < 10; ++i) records.push_back({{"levelIndex", i}, {"wonLevel", true}});
    const json save = {{"sound", true}, {"music", true}, {"levelSaveDatas", records}, {"coins", 300},
                       {"noAds", false}, {"doubleTime", false}, {"infiniteHints", false}};
    return {{"do", "boot"}, {"scene", 1}, {"screen", {kWidth, kHeight}}, {"levels", levels},
            {"prefs", {{"SaveData", save.dump()}}}};
}

void BM_MinimalRoundFrame(benchmark::State& state) {
    TTF_Init();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        bench::MinimalRound round(renderer);
        if (!round.error().empty()) state.SkipWithError(round.error().c_str());
        for (auto _ : state) round.Draw(kWidth, kHeight);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
}
BENCHMARK(BM_MinimalRoundFrame)->Unit(benchmark::kMillisecond);

void BM_DesktopRoundFrame(benchmark::State& state) {
    std::string error;
    std::optional<engine::TempFolder> data = engine::TempFolder::Create("kalimor-bench-", &error);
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
    engine::sdl::OffscreenCanvas canvas(runtime->resources(), nullptr);
    std::ostringstream replies;
    app::Session session(*runtime, replies, &canvas);
    for (const json& command : {BootCommand(), json{{"do", "tap"}, {"target", "/Canvas/MainMenu/PlayButton"}},
                                json{{"do", "frames"}, {"n", 60}}})
        session.HandleLine(command.dump());
    engine::Engine& engine = runtime->engine();
    game::LevelController* round = game::LevelController::Instance(engine);
    if (!round || !round->roundInProgress() || replies.str().find("\"ok\":false") != std::string::npos ||
        canvas.frames() == 0) {
        state.SkipWithError(("the round did not start: " + replies.str()).c_str());
        return;
    }
    engine::Host& host = runtime->host();
    host.SetRenderer(&canvas);
    int64_t frames = 0;
    for (auto _ : state) {
        canvas.renderer()->Invalidate();
        runtime->headless()->clock().Advance(1.0 / 60);
        host.RunFrame();
        // Every 1000 frames (about 17 s) the countdown goes back to full, so it never runs out nor brings the hand.
        if (++frames % 1000 == 0) round->timer = round->initialTime;
    }
    if (!round->roundInProgress()) state.SkipWithError("the round ended while it was measured");
}
BENCHMARK(BM_DesktopRoundFrame)->Unit(benchmark::kMillisecond);

}  // namespace
