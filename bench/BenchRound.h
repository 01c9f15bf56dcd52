#pragma once
// A headless game session in the middle of a round, for benchmarks that measure a frame of it: a runtime on the
// scripted services over a fresh data folder, the game scene booted on twelve puzzles of one picture (ten already
// played, so no tutorial covers the board), Play tapped and a second of frames run, all through the driver exactly
// as a scenario plays it.
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/driver/Session.h"
#include "app/driver/TempDir.h"
#include "app/runtime/Runtime.h"
#include "game/puzzle/LevelController.h"

namespace bench {

struct BenchRuntime {
    std::optional<app::TempDir> data;  // before the runtime, so its store closes before the folder goes
    std::unique_ptr<app::Runtime> runtime;
};

// Null runtime with one line in *error when it cannot start.
BenchRuntime MakeBenchRuntime(std::string* error);

// The round now in play, or null with *error when it did not start; `replies` is the stream the session writes to.
game::LevelController* PlayIntoRound(app::Session& session, const std::ostringstream& replies, app::Runtime& runtime,
                                     const std::string& picture, int width, int height, std::string* error);

}  // namespace bench
