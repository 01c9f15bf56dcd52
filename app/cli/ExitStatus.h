#pragma once
// What `kalimor` tells its caller when it ends, in either mode.
namespace app {

inline constexpr int kDone = 0;          // played to its end, or quit
inline constexpr int kFault = 1;         // a fault of the program
// Unusable arguments, or a place the game cannot run in: nothing to show the window on, no folder for the saved game,
// or one that cannot be written or that another game holds.
inline constexpr int kBadArguments = 2;

// When the runtime cannot start: the player's data folder (named with --data-dir, or their default one) that cannot
// hold the data or that another game holds is theirs to mend; anything else (the driver's temporary folder included)
// is a fault.
inline int StartFailureStatus(bool dataFolderFailed, bool playersFolder) {
    return dataFolderFailed && playersFolder ? kBadArguments : kFault;
}

}  // namespace app
