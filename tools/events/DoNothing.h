#pragma once
// The shared do-nothing callbacks that frame events start with, one per callback kind, so a fresh event can be
// started before its callbacks are set.
#include <functional>

namespace CorvelTools {

const std::function<void()>& DoNothingCall();
const std::function<void(float)>& DoNothingProgressCall();

}  // namespace CorvelTools
