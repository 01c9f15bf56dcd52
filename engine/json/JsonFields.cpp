/*
 * Tests a JSON object against a table of field descriptions and words the first mismatch as one
 * line; an empty string means success. The object's own keys are walked first, each value going
 * through type, limits, emptiness and the field's rule, and only then is the table walked for
 * absent required fields. The message is built from the same table entry as the test, so the two
 * agree on the limits. Nothing is kept between calls.
 */
#include "engine/json/JsonFields.h"

#include <cmath>
#include <vector>

#include "engine/json/JsonDescribe.h"

namespace engine {
namespace {

// A bound as people write it: whole bounds without a fraction ("0 to 3600", not "0.0 to 3600.0").
std::string Bound(double value) {
    // The size test also keeps the cast within int64_t: -80.0 gives "-80", while 0.5 goes on to
    // dump().
    if (std::trunc(value) == value && std::fabs(value) < 1e15) return std::to_string(static_cast<int64_t>(value));
    return nlohmann::json(value).dump();
}

// Starts with a space because it is appended straight to the type's wording; an infinite bound
// counts as no bound and is not mentioned.
std::string Limits(const JsonField& field) {
    const bool low = std::isfinite(field.min);
    const bool high = std::isfinite(field.max);
    if (low && high) return " from " + Bound(field.min) + " to " + Bound(field.max);
    if (low) return " of at least " + Bound(field.min);
    if (high) return " of at most " + Bound(field.max);
    return {};
}

std::string Expected(const JsonField& field) {
    // A field's own wording replaces everything below, limits included, so it has to name the
    // range itself.
    if (!field.expected.empty()) return std::string(field.expected);
    switch (field.type) {
        case JsonType::Any: return "a value";
        case JsonType::Boolean: return "true or false";
        case JsonType::Integer: return "a whole number" + Limits(field);
        case JsonType::Number: return "a number" + Limits(field);
        case JsonType::String: return field.nonEmpty ? "a non-empty string" : "a string";
        case JsonType::Array: return field.nonEmpty ? "a non-empty array" : "an array";
        case JsonType::Object: return field.nonEmpty ? "a non-empty object" : "an object";
    }
    return "a value";
}

// Whole numbers may be written with a fraction part ("3.0"); past 2^53 a double no longer tells them apart.
bool IsWholeNumber(const nlohmann::json& value) {
    // A stored integer passes at any size; the 2^53 cap applies only to floats such as 3.0.
    if (value.is_number_integer()) return true;
    if (!value.is_number_float()) return false;
    const double d = value.get<double>();
    return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0;
}

bool HasType(JsonType type, const nlohmann::json& value) {
    switch (type) {
        case JsonType::Any: return true;
        case JsonType::Boolean: return value.is_boolean();
        case JsonType::Integer: return IsWholeNumber(value);
        case JsonType::Number: return value.is_number() && std::isfinite(value.get<double>());
        case JsonType::String: return value.is_string();
        case JsonType::Array: return value.is_array();
        case JsonType::Object: return value.is_object();
    }
    return false;
}

bool WithinLimits(const JsonField& field, const nlohmann::json& value) {
    if (field.type != JsonType::Integer && field.type != JsonType::Number) return true;
    // Must come before the is_number_integer() test, which is true for unsigned values too: read
    // as int64_t, 18446744073709551615 would become -1 and pass a maximum of 0.
    if (value.is_number_unsigned()) {
        // Unsigned, yet still below a minimum above zero.
        const auto number = static_cast<double>(value.get<uint64_t>());
        return number >= field.min && number <= field.max;
    }
    if (value.is_number_integer()) {
        const auto number = static_cast<double>(value.get<int64_t>());
        return number >= field.min && number <= field.max;
    }
    const double number = value.get<double>();
    return number >= field.min && number <= field.max;
}

// nlohmann counts a string as one value, never as empty.
bool Empty(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().empty();
    // The kind is tested first because nlohmann's empty() is also true for null.
    return (value.is_array() || value.is_object()) && value.empty();
}

std::string NamesList(std::span<const std::string_view> names) {
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace

std::string CheckJsonValue(const JsonField& field, const nlohmann::json& value) {
    auto wrong = [&](std::string_view expected) {
        return QuoteText(field.name) + " " + MustBe(expected, value);
    };
    // The type is tested first, since the later tests and the rule may read the value as that
    // type. With limits -80 to 20, an integer 25 has the right type but fails the maximum: "must
    // be a number from -80 to 20, not integer 25".
    if (!HasType(field.type, value) || !WithinLimits(field, value) || (field.nonEmpty && Empty(value)))
        return wrong(Expected(field));
    if (field.rule) {
        // The rule's text lands after "must be", so it has to be a phrase such as "an even
        // number", not a sentence.
        if (std::string expected = field.rule(value); !expected.empty()) return wrong(expected);
    }
    return {};
}

std::string UnknownFieldProblem(std::string_view key, std::span<const std::string_view> names) {
    return "unknown field " + QuoteText(key) + " (" +
           (names.empty() ? std::string("it takes no fields") : "fields: " + NamesList(names)) + ")";
}

std::string MissingFieldProblem(std::string_view name) { return "missing " + QuoteText(name); }

std::string CheckJsonFields(const nlohmann::json& object, std::span<const JsonField> fields, OtherKeys others) {
    if (!object.is_object()) return MustBe("an object", object);
    for (const auto& [key, value] : object.items()) {
        const JsonField* field = nullptr;
        for (const JsonField& f : fields)
            if (f.name == key) field = &f;
        if (!field) {
            // An allowed unknown key is skipped with its value unchecked.
            if (others == OtherKeys::Allow) continue;
            std::vector<std::string_view> names;
            names.reserve(fields.size());
            for (const JsonField& f : fields) names.push_back(f.name);
            return UnknownFieldProblem(key, names);
        }
        if (std::string problem = CheckJsonValue(*field, value); !problem.empty()) return problem;
    }
    // Runs last, so a misspelt required key is reported as unknown rather than missing when
    // unknown keys are refused. A key holding null counts as present here; its type check has
    // already judged it.
    for (const JsonField& f : fields)
        if (f.required && !object.contains(f.name)) return MissingFieldProblem(f.name);
    return {};
}

}  // namespace engine
