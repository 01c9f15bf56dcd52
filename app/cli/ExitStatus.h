#pragma once
// What `kalimor` tells its caller when it ends, in either mode.
namespace app {

inline constexpr int kDone = 0;          // played to its end, or quit
inline constexpr int kFault = 1;         // a fault of the program
inline constexpr int kBadArguments = 2;  // unusable arguments, or nothing to show the window on

}  // namespace app
