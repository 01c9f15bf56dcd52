/*
 * Widens a float by way of its shortest decimal text instead of a direct cast.
 */
#include "engine/json/RecordJson.h"

#include <charconv>

namespace engine::record_json {

double ShortestAsDouble(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // Fallback only; for 0.1f this cast alone gives 0.10000000149011612.
    double widened = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, widened);
    return widened;
}

}  // namespace engine::record_json
