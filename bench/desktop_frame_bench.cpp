// One drawn frame of the desktop game mid-round at 1080x1920 with SDL's software renderer, every item drawn again
// (as when the countdown bar moves), against one frame of the minimal SDL2 program's round-like screen
// (desktop/MinimalRound.h) with the same renderer and size. The game's frame includes its engine frame.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "bench/BenchRound.h"
#include "bench/desktop/MinimalRound.h"
#include "engine/backend/sdl/OffscreenCanvas.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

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
    const std::unique_ptr<test::GameRuntime> played = bench::MakeBenchRuntime(&error);
    if (!played) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::Runtime* runtime = &played->runtime();
    engine::sdl::OffscreenCanvas canvas(runtime->resources(), nullptr);
    std::ostringstream replies;
    app::Session session(*runtime, replies, &canvas);
    game::LevelController* round = bench::PlayIntoRound(session, replies, *runtime, "bear", kWidth, kHeight, &error);
    if (!round || canvas.frames() == 0) {
        state.SkipWithError(round ? "nothing was drawn" : error.c_str());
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
