#pragma once
// Checking a JSON object against a table of its fields: which keys it may hold, which it must hold, and what each
// value must be. Every check says what is wrong in one line, worded the same everywhere:
//   unknown field "colour" (fields: name, active, components)
//   missing "name"
//   "duration" must be seconds from 0 to 3600, not string "long"
// Callers put where the object is in front ("assets/scenes/game.json: objects[3]: missing \"name\"").
//
//   constexpr JsonField kGroup[] = {{.name = "name", .type = JsonType::String, .required = true},
//                                   {.name = "volume", .type = JsonType::Number, .min = -80, .max = 20}};
//   if (std::string problem = CheckJsonFields(group, kGroup); !problem.empty()) return Fail(problem);
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class JsonType : uint8_t { Any, Boolean, Integer, Number, String, Array, Object };

struct JsonField {
    std::string_view name;
    JsonType type = JsonType::Any;
    bool required = false;
    bool nonEmpty = false;  // strings, arrays and objects
    // Integers and numbers: the closed range a value must fall in.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    // What a wrong value was expected to be; empty: said from the type and limits ("a whole number from 0 to 999").
    std::string_view expected = {};
    // A rule beyond type and limits: empty when the value keeps it, otherwise what the value was expected to be.
    std::string (*rule)(const nlohmann::json& value) = nullptr;
};

// Whether unknown keys are refused or left for someone else to read.
enum class OtherKeys : uint8_t { Refuse, Allow };

// "" when `value` fits the field; otherwise `"volume" must be a number from -80 to 20, not string "x"`.
std::string CheckJsonValue(const JsonField& field, const nlohmann::json& value);

// "" when `object` is an object whose keys are in the table, holds every required one, and every value fits;
// otherwise the first problem, in the object's key order, then the table's for missing fields.
std::string CheckJsonFields(const nlohmann::json& object, std::span<const JsonField> fields,
                            OtherKeys others = OtherKeys::Refuse);

// `unknown field "x" (fields: a, b)`, or `(it takes no fields)` when `names` is empty.
std::string UnknownFieldProblem(std::string_view key, std::span<const std::string_view> names);
std::string MissingFieldProblem(std::string_view name);

}  // namespace engine
