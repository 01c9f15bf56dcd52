#pragma once
// Naming a JSON value in a one-line message: its kind ("expected integer, got string") or its kind with a short
// form of the value ("got string \"abc\"", "got integer 5"). Shown values are cut to a few dozen bytes, only ever
// between two UTF-8 characters, so a message stays one short line of well-formed text.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// "null", "boolean", "integer", "number", "string", "array" or "object".
std::string_view JsonKindName(nlohmann::json::value_t kind);
inline std::string_view JsonKind(const nlohmann::json& value) { return JsonKindName(value.type()); }

// The longest shown part of a value or text.
inline constexpr size_t kShownBytes = 40;

// `text` itself when it fits in `maxBytes`, otherwise its longest beginning that does, followed by "...".
std::string ShortenText(std::string_view text, size_t maxBytes = kShownBytes);

// A text as a JSON string literal for a message, "\"قطة\"", shortened; ill-formed UTF-8 is shown as U+FFFD.
std::string QuoteText(std::string_view text, size_t maxBytes = kShownBytes);

// The kind, and for a boolean, number or string its value too: `string "abc"`, `integer 5`, `boolean true`,
// `array`, `empty array`.
template <class Json>
std::string Describe(const Json& value) {
    std::string out(JsonKindName(value.type()));
    if (value.is_string()) return out + " " + QuoteText(value.template get_ref<const std::string&>());
    if (value.is_boolean() || value.is_number()) return out + " " + value.dump();
    if ((value.is_array() || value.is_object()) && value.empty()) return "empty " + out;
    return out;
}

// How every check says a value is wrong: "must be true or false, not integer 1".
template <class Json>
std::string MustBe(std::string_view expected, const Json& got) {
    return "must be " + std::string(expected) + ", not " + Describe(got);
}

}  // namespace engine
