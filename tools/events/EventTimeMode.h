#pragma once
// Which frame time drives a frame-event timer.
#include <cstdint>

namespace CorvelTools {

enum class EventTimeMode : uint8_t {
    Scaled = 0,    // the scaled frame time: stands still while the time scale is 0
    Unscaled = 1,  // the real frame time
};

}  // namespace CorvelTools
