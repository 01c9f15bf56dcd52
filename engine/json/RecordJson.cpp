#include "engine/json/RecordJson.h"

#include <charconv>

namespace engine::record_json {

double ShortestAsDouble(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, widened);
    return widened;
}

const char* KindName(nlohmann::json::value_t kind) {
    using Kind = nlohmann::json::value_t;
    switch (kind) {
        case Kind::null: return "null";
        case Kind::object: return "object";
        case Kind::array: return "array";
        case Kind::string: return "string";
        case Kind::boolean: return "boolean";
        case Kind::number_integer:
        case Kind::number_unsigned:
        case Kind::number_float: return "number";
        case Kind::binary: return "binary";
        case Kind::discarded: return "nothing";
    }
    return "unknown";
}

}  // namespace engine::record_json
