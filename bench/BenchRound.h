#pragma once
// A headless game session in the middle of a round, for benchmarks that measure a frame of it: the runtime the app
// tests play (scripted services, shipped assets, a private data folder), the game scene booted on twelve puzzles of
// one picture (ten already played, so no tutorial covers the board), Play tapped and a second of frames run, all
// through a driver session exactly as a scenario plays it.
#include <memory>
#include <sstream>
#include <string>

#include "app/driver/Session.h"
#include "game/puzzle/LevelController.h"
#include "tests/support/GameRuntime.h"

namespace bench {

// Null with one line in *error when the runtime cannot start.
std::unique_ptr<test::GameRuntime> MakeBenchRuntime(std::string* error);

// The round now in play, or null with *error when it did not start; `replies` is the stream the session writes to.
game::LevelController* PlayIntoRound(app::Session& session, const std::ostringstream& replies, app::Runtime& runtime,
                                     const std::string& picture, int width, int height, std::string* error);

}  // namespace bench
