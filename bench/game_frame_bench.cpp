// One headless frame of the shipped game scene in the middle of a round, with the countdown running, against the
// engine's frame over as many idle components as that scene holds then (frame_bench.cpp). The runtime, the scene and
// the round are set up through the driver, exactly as a scenario plays them, on the runtime the app tests play.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "bench/BenchRound.h"
#include "bench/EmptyFrame.h"

namespace {

// A game session in the middle of a round, or why there is none.
struct PlayedRound {
    std::string error;
    std::unique_ptr<test::GameRuntime> played;
    std::ostringstream replies;
    std::unique_ptr<app::Session> session;
    game::LevelController* round = nullptr;

    PlayedRound() {
        played = bench::MakeBenchRuntime(&error);
        if (!played) return;
        session = std::make_unique<app::Session>(played->runtime(), replies);
        // p0... are no packaged pictures: the round draws none, as the headless frame measured here draws nothing.
        round = bench::PlayIntoRound(*session, replies, played->runtime(), "p0", 1080, 1920, &error);
    }
};

void BM_GameFrame(benchmark::State& state) {
    PlayedRound played;
    if (!played.round) {
        state.SkipWithError(played.error.c_str());
        return;
    }
    engine::Engine& engine = played.played->engine();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        // Every 1000 frames (about 17 s) the countdown goes back to full, so it never runs out nor brings the hand.
        if (++frames % 1000 == 0) played.round->timer = played.round->initialTime;
        benchmark::ClobberMemory();
    }
    if (!played.round->roundInProgress()) state.SkipWithError("the round ended while it was measured");
    state.counters["components"] = static_cast<double>(engine.components().size());
}
BENCHMARK(BM_GameFrame);

// The empty frame over as many components as the game frame above runs over, inactive ones included: counted from
// the same round, so the bar moves with the scene.
void BM_EmptyFrameOfGameScene(benchmark::State& state) {
    int64_t components = 0;
    {
        PlayedRound played;
        if (!played.round) {
            state.SkipWithError(played.error.c_str());
            return;
        }
        components = static_cast<int64_t>(played.played->engine().components().size());
    }
    bench::RunEmptyFrames(state, components);
    state.counters["components"] = static_cast<double>(components);
}
BENCHMARK(BM_EmptyFrameOfGameScene);

}  // namespace
