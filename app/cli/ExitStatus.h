#pragma once
// What `kalimor` tells its caller when it ends, in either mode.
namespace app {

inline constexpr int kDone = 0;          // played to its end, or quit
inline constexpr int kFault = 1;         // a fault of the program
inline constexpr int kBadArguments = 2;  // unusable arguments, or nothing to show the window on

// When the runtime cannot start: a data folder the player named that cannot hold the data is an unusable argument;
// anything else (a temporary or default folder included) is a fault.
inline int StartFailureStatus(bool dataFolderFailed, bool dataFolderGiven) {
    return dataFolderFailed && dataFolderGiven ? kBadArguments : kFault;
}

}  // namespace app
