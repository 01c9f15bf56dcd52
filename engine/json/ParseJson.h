#pragma once
// Parsing JSON text from untrusted places (save data, scene files, remote answers) with a limit on nesting depth.
//
// nlohmann parses iteratively, but destroying, copying or printing a value recurses once per level, so a deeply nested
// value would overflow the stack later. The limit is enforced while parsing, before such a value exists.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deep enough for every file the game writes or reads.
inline constexpr size_t kDefaultJsonDepth = 64;

// The parsed value, or nullopt with one line in *error: the byte position and reason for a syntax error (a NUL byte
// anywhere is one), "nesting deeper than N" when arrays and objects are nested more than maxDepth levels, or the key
// that an object gives twice.
std::optional<nlohmann::json> ParseJson(std::string_view text, size_t maxDepth, std::string* error);
// The same, keeping the members of each object in the order the text gives them (a remote list whose order counts).
std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, size_t maxDepth, std::string* error);

}  // namespace engine
