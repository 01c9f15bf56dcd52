#pragma once
// Reads the fields of one driver command with their types checked, so a verb validates everything before it acts.
// Each reader answers false and leaves one line in error() naming the verb, the field and what was wrong, worded as
// every field check is (engine/json/JsonFields.h).
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonFields.h"

namespace app {

class CommandFields {
public:
    CommandFields(const nlohmann::json& command, std::string_view verb) : command_(command), verb_(verb) {}

    // Refuses fields the verb does not take, so a misspelt optional field is never silently ignored.
    bool OnlyThese(std::initializer_list<std::string_view> fields);

    const nlohmann::json* Find(std::string_view field) const;
    bool Has(std::string_view field) const { return Find(field) != nullptr; }

    // Absent fields keep `out` unless required.
    bool Integer(std::string_view field, int64_t& out, int64_t min, int64_t max, bool required = false);
    bool Number(std::string_view field, double& out, double min, double max, bool required = false);
    bool Bool(std::string_view field, bool& out, bool required = false);
    bool String(std::string_view field, std::string& out, bool required = false);
    bool Array(std::string_view field, const nlohmann::json*& out, bool required = false);
    bool Object(std::string_view field, const nlohmann::json*& out, bool required = false);

    bool Fail(std::string message);
    bool Fail(std::string_view field, std::string_view expected, const nlohmann::json& got);
    const std::string& error() const { return error_; }
    std::string_view verb() const { return verb_; }
    // The whole command, for handlers that pass it on (a service double reads its own fields).
    const nlohmann::json& command() const { return command_; }

private:
    // The field's value in `value` when present and right, null when absent; false when wrong, or absent though
    // required.
    bool Read(const engine::JsonField& field, const nlohmann::json*& value);

    const nlohmann::json& command_;
    std::string verb_;
    std::string error_;
};

}  // namespace app
