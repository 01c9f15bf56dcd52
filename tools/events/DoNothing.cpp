/*
 * Keeps one empty function object per callback signature, built on first use and returned by
 * reference afterwards.
 */
#include "tools/events/DoNothing.h"

namespace CorvelTools {

const std::function<void()>& DoNothingCall() {
    static const std::function<void()> call = [] {};
    return call;
}

const std::function<void(float)>& DoNothingProgressCall() {
    static const std::function<void(float)> call = [](float) {};
    return call;
}

}  // namespace CorvelTools
