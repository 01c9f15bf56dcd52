/*
 * Finds, checks and converts the fields of one JSON command. A typed reader describes its field as
 * a JsonField and gives it to Read, which looks the value up and has CheckJsonValue judge it,
 * leaving the reader only the conversion. Failures pass through Fail, which stores one message led
 * by the verb and answers false; a later failure replaces an earlier one, so callers should stop
 * at the first.
 */
#include "app/driver/CommandFields.h"

#include <algorithm>
#include <vector>

#include "engine/json/JsonDescribe.h"

namespace app {

using engine::JsonField;
using engine::JsonType;

const nlohmann::json* CommandFields::Find(std::string_view field) const {
    // A command that is not an object has no fields, so its required ones count as missing. The
    // pointer returned looks into the command and lasts no longer than it.
    if (!command_.is_object()) return nullptr;
    auto it = command_.find(field);
    return it == command_.end() ? nullptr : &*it;
}

bool CommandFields::OnlyThese(std::initializer_list<std::string_view> fields) {
    for (auto it = command_.begin(); it != command_.end(); ++it) {
        // Let through for each verb, so callers need not list it.
        if (it.key() == "do") continue;
        if (std::find(fields.begin(), fields.end(), it.key()) == fields.end())
            return Fail(engine::UnknownFieldProblem(it.key(), std::vector<std::string_view>(fields)));
    }
    return true;
}

bool CommandFields::Fail(std::string message) {
    error_ = verb_ + ": " + std::move(message);
    return false;
}

bool CommandFields::Fail(std::string_view field, std::string_view expected, const nlohmann::json& got) {
    return Fail("\"" + std::string(field) + "\" " + engine::MustBe(expected, got));
}

bool CommandFields::Read(const JsonField& field, const nlohmann::json*& value) {
    value = Find(field.name);
    // True with a null `value` means an optional field was left out, so readers test the pointer
    // as well as the result.
    if (!value) return !field.required || Fail(engine::MissingFieldProblem(field.name));
    if (std::string problem = engine::CheckJsonValue(field, *value); !problem.empty()) {
        // A refused value is not left where a caller could use it.
        value = nullptr;
        return Fail(std::move(problem));
    }
    return true;
}

bool CommandFields::Integer(std::string_view field, int64_t& out, int64_t min, int64_t max, bool required) {
    const nlohmann::json* v = nullptr;
    if (!Read({.name = field, .type = JsonType::Integer, .required = required, .min = static_cast<double>(min),
               .max = static_cast<double>(max)},
              v))
        return false;
    if (!v) return true;
    if (v->is_number_float()) out = static_cast<int64_t>(v->get<double>());  // 3.0 is a whole number
    else if (v->is_number_unsigned()) out = static_cast<int64_t>(std::min<uint64_t>(v->get<uint64_t>(), max));
    else out = std::clamp(v->get<int64_t>(), min, max);
    return true;
}

bool CommandFields::Number(std::string_view field, double& out, double min, double max, bool required) {
    const nlohmann::json* v = nullptr;
    if (!Read({.name = field, .type = JsonType::Number, .required = required, .min = min, .max = max}, v)) return false;
    // get<double> converts a value stored as an integer too.
    if (v) out = v->get<double>();
    return true;
}

bool CommandFields::Bool(std::string_view field, bool& out, bool required) {
    const nlohmann::json* v = nullptr;
    if (!Read({.name = field, .type = JsonType::Boolean, .required = required}, v)) return false;
    if (v) out = v->get<bool>();
    return true;
}

bool CommandFields::String(std::string_view field, std::string& out, bool required) {
    const nlohmann::json* v = nullptr;
    if (!Read({.name = field, .type = JsonType::String, .required = required}, v)) return false;
    if (v) out = v->get<std::string>();
    return true;
}

bool CommandFields::Array(std::string_view field, const nlohmann::json*& out, bool required) {
    const nlohmann::json* v = nullptr;
    if (!Read({.name = field, .type = JsonType::Array, .required = required}, v)) return false;
    // Points into the command instead of copying, so `out` must not be used after the command is
    // gone; Object does the same.
    if (v) out = v;
    return true;
}

bool CommandFields::Object(std::string_view field, const nlohmann::json*& out, bool required) {
    const nlohmann::json* v = nullptr;
    if (!Read({.name = field, .type = JsonType::Object, .required = required}, v)) return false;
    if (v) out = v;
    return true;
}

}  // namespace app
