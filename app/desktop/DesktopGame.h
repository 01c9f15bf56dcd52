#pragma once
// The desktop front end: `kalimor` without --headless. It opens the window (SDL backend), plays sound through the
// audio device (or silently without one), starts the game's scene on the real desktop services with the saved game
// in the player's data folder, and runs frames until the window is closed or the game quits:
//
//   - frames at the game's target rate (vsync where the renderer has it, else the display's rate);
//   - nothing moving: the loop sleeps on the event queue, waking a few times a second for the services' results, so
//     an idle game costs next to no CPU (and an unchanged frame is not drawn again);
//   - minimised: no frames at all, and that time does not reach the game.
#include <iosfwd>

#include "app/cli/Main.h"
#include "app/cli/Options.h"

namespace app {

// The exit status (app/cli/ExitStatus.h): no display is kBadArguments, with a line saying --headless needs none.
int RunWindow(const Options& options, std::ostream& err, const MainHooks& hooks);

}  // namespace app
