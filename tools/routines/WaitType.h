#pragma once
// Reads a wait out of a loosely typed "what to wait for" value. A value holds a wait when it is one of the engine's
// wait instructions, by value or by shared pointer (to the base or to the kind itself); anything else (nothing, a
// number, a text, a routine handle) is no wait, and the routine then waits one frame.
#include <any>

#include "engine/routine/Wait.h"

namespace CorvelTools {

// The wait instruction held by `waitType`, or null. The pointer is valid while `waitType` holds the same value.
const engine::WaitInstruction* FindWaitInstruction(const std::any& waitType);

}  // namespace CorvelTools
