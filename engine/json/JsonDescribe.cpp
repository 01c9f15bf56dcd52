/*
 * Words JSON values and texts for messages, cutting long texts before they are copied or escaped.
 */
#include "engine/json/JsonDescribe.h"

#include "engine/text/Utf8.h"

namespace engine {

std::string_view JsonKindName(nlohmann::json::value_t kind) {
    using Kind = nlohmann::json::value_t;
    switch (kind) {
        case Kind::null: return "null";
        case Kind::boolean: return "boolean";
        case Kind::number_integer:
        // Signed and unsigned are only nlohmann's storage forms, so a message doesn't tell them
        // apart.
        case Kind::number_unsigned: return "integer";
        case Kind::number_float: return "number";
        case Kind::string: return "string";
        case Kind::array: return "array";
        case Kind::object: return "object";
        case Kind::binary:
        case Kind::discarded: break;
    }
    return "value";
}

std::string ShortenText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // The dots come on top of maxBytes, so the answer can be three bytes longer.
    return std::string(utf8::CutToBytes(text, maxBytes)) + "...";
}

std::string QuoteText(std::string_view text, size_t maxBytes) {
    // Only the beginning is quoted, so a long text costs no more than a short one.
    const std::string_view shown = utf8::CutToBytes(text, maxBytes);
    // With the replace handler, dump() writes ill-formed UTF-8 as U+FFFD instead of throwing.
    std::string quoted =
        nlohmann::json(std::string(shown)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dots go after the closing quote, so they can't be taken for part of the text.
    if (shown.size() < text.size()) quoted += "...";
    return quoted;
}

}  // namespace engine
