// One headless frame of the shipped game scene in the middle of a round, with the countdown running, against the
// engine's frame over 1000 idle components (frame_bench.cpp). The runtime, the scene and the round are set up once,
// through the driver, exactly as a scenario plays them, on the runtime the app tests play.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "bench/BenchRound.h"

namespace {

void BM_GameFrame(benchmark::State& state) {
    std::string error;
    const std::unique_ptr<test::GameRuntime> played = bench::MakeBenchRuntime(&error);
    if (!played) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::ostringstream replies;
    app::Session session(played->runtime(), replies);
    // p0... are no packaged pictures: the round draws none, as the headless frame measured here draws nothing.
    game::LevelController* round = bench::PlayIntoRound(session, replies, played->runtime(), "p0", 1080, 1920, &error);
    if (!round) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& engine = played->engine();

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
