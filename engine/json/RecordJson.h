#pragma once
// Writing plain records (Record.h) as JSON and reading them back.
//
// Written form: one object per record, keys in declaration order, compact, UTF-8 as is (not \u-escaped). Fields may be
// bool, any integer width, float/double, enums (as their number), std::string, std::vector, std::optional (null when
// empty) and nested records. Floats are written in the shortest form that reads back to the same value of the field's
// own type; a NaN or infinity, which JSON cannot hold, is written as null.
//
// Reading is forgiving about shape and strict about values: unknown keys are ignored and missing keys keep the value
// already in the record (its defaults), but a value of the wrong kind, a fraction or out-of-range number for an integer
// field, or a non-object for a record fails with one line naming the field path, e.g.
// "items[2].levelIndex: expected integer, got string". On failure the record is left exactly as it was. A null for a
// float field keeps its value, matching how NaN is written.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonDescribe.h"
#include "engine/json/JsonTextWriter.h"
#include "engine/json/ParseJson.h"
#include "engine/json/Record.h"
#include "engine/json/ScalarTypes.h"

namespace engine {

namespace record_json {

template <class T>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
concept Integer = IntegerType<T>;

template <class T>
concept Field = std::same_as<T, bool> || Integer<T> || std::floating_point<T> || std::is_enum_v<T> ||
                std::same_as<T, std::string> || kIsVector<T> || kIsOptional<T> || Record<T>;

// The float's shortest round-tripping decimal, held as the double of that decimal, so 0.1f is written "0.1".
double ShortestAsDouble(float value);

// The current field path and the first error; the path is built in place as reading descends.
struct ReadContext {
    std::string path;
    std::string* error;

    bool Fail(std::string_view what) const {
        if (error) *error = path.empty() ? std::string(what) : path + ": " + std::string(what);
        return false;
    }
    template <class J>
    bool WrongKind(const char* expected, const J& value) const {
        return Fail(std::string("expected ") + expected + ", got " + std::string(JsonKindName(value.type())));
    }
};

template <class V>
nlohmann::ordered_json ToValue(const V& value) {
    static_assert(Field<V>, "this field type cannot be written as JSON");
    using nlohmann::ordered_json;
    if constexpr (std::same_as<V, bool> || std::same_as<V, std::string>) {
        return ordered_json(value);
    } else if constexpr (Integer<V>) {
        if constexpr (std::is_signed_v<V>) return ordered_json(static_cast<int64_t>(value));
        else return ordered_json(static_cast<uint64_t>(value));
    } else if constexpr (std::is_enum_v<V>) {
        return ToValue(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::floating_point<V>) {
        if (!std::isfinite(value)) return ordered_json(nullptr);
        if constexpr (std::same_as<V, float>) return ordered_json(ShortestAsDouble(value));
        else return ordered_json(static_cast<double>(value));
    } else if constexpr (kIsVector<V>) {
        ordered_json items = ordered_json::array();
        for (const auto& item : value) items.push_back(ToValue<typename V::value_type>(item));
        return items;
    } else if constexpr (kIsOptional<V>) {
        return value ? ToValue(*value) : ordered_json(nullptr);
    } else {
        ordered_json object = ordered_json::object();
        std::apply([&](const auto&... field) { ((object[field.name] = ToValue(value.*(field.member))), ...); },
                   RecordFields<V>());
        return object;
    }
}

// The same value as ToValue gives, written as text without building it: each branch mirrors ToValue's.
template <class V>
void WriteValue(JsonTextWriter& writer, const V& value) {
    static_assert(Field<V>, "this field type cannot be written as JSON");
    if constexpr (std::same_as<V, bool>) {
        writer.Bool(value);
    } else if constexpr (std::same_as<V, std::string>) {
        writer.String(value);
    } else if constexpr (Integer<V>) {
        if constexpr (std::is_signed_v<V>) writer.Signed(static_cast<int64_t>(value));
        else writer.Unsigned(static_cast<uint64_t>(value));
    } else if constexpr (std::is_enum_v<V>) {
        WriteValue(writer, static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::floating_point<V>) {
        if (!std::isfinite(value)) writer.Null();
        else if constexpr (std::same_as<V, float>) writer.Number(ShortestAsDouble(value));
        else writer.Number(static_cast<double>(value));
    } else if constexpr (kIsVector<V>) {
        writer.BeginArray();
        for (const auto& item : value) WriteValue<typename V::value_type>(writer, item);
        writer.EndArray();
    } else if constexpr (kIsOptional<V>) {
        if (value) WriteValue(writer, *value);
        else writer.Null();
    } else {
        writer.BeginObject();
        std::apply(
            [&](const auto&... field) {
                ((writer.Key(field.name), WriteValue(writer, value.*(field.member))), ...);
            },
            RecordFields<V>());
        writer.EndObject();
    }
}

template <Integer I, class J>
bool ReadInteger(const J& value, I& out, const ReadContext& context) {
    using Limits = std::numeric_limits<I>;
    auto outOfRange = [&] {
        return context.Fail("expected integer in [" + std::to_string(Limits::min()) + ", " +
                            std::to_string(Limits::max()) + "], got " + Describe(value));
    };
    if (value.is_number_unsigned()) {
        const auto number = value.template get<uint64_t>();
        if (!std::in_range<I>(number)) return outOfRange();
        out = static_cast<I>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.template get<int64_t>();
        if (!std::in_range<I>(number)) return outOfRange();
        out = static_cast<I>(number);
    } else if (value.is_number_float()) {
        // 3.0 and 1e2 are whole numbers other writers may produce; 2.5 is not.
        const auto number = value.template get<double>();
        if (!(std::trunc(number) == number)) return context.Fail("expected integer, got " + Describe(value));
        const double high = std::ldexp(1.0, Limits::digits);
        const double low = std::is_signed_v<I> ? -high : 0.0;
        if (!(number >= low && number < high)) return outOfRange();
        out = static_cast<I>(number);
    } else {
        return context.WrongKind("integer", value);
    }
    return true;
}

template <class V, class J>
bool ReadValue(const J& value, V& out, ReadContext& context) {
    static_assert(Field<V>, "this field type cannot be read from JSON");
    if constexpr (std::same_as<V, bool>) {
        if (!value.is_boolean()) return context.WrongKind("boolean", value);
        out = value.template get<bool>();
    } else if constexpr (std::same_as<V, std::string>) {
        if (!value.is_string()) return context.WrongKind("string", value);
        out = value.template get_ref<const std::string&>();
    } else if constexpr (Integer<V>) {
        return ReadInteger(value, out, context);
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> number{};
        if (!ReadInteger(value, number, context)) return false;
        out = static_cast<V>(number);
    } else if constexpr (std::floating_point<V>) {
        if (value.is_null()) return true;
        if (!value.is_number()) return context.WrongKind("number", value);
        // Only a number that rounds to infinity is out of range: the shortest text for FLT_MAX is itself a bit above it.
        const V number = static_cast<V>(value.template get<double>());
        if (std::isinf(number)) return context.Fail("expected number within float range, got " + Describe(value));
        out = number;
    } else if constexpr (kIsVector<V>) {
        if (!value.is_array()) return context.WrongKind("array", value);
        V items;
        items.reserve(value.size());
        const size_t mark = context.path.size();
        for (size_t i = 0; i < value.size(); ++i) {
            context.path += '[' + std::to_string(i) + ']';
            typename V::value_type item{};
            if (!ReadValue(value[i], item, context)) return false;
            items.push_back(std::move(item));
            context.path.resize(mark);
        }
        out = std::move(items);
    } else if constexpr (kIsOptional<V>) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        typename V::value_type inner = out ? *out : typename V::value_type{};
        if (!ReadValue(value, inner, context)) return false;
        out = std::move(inner);
    } else {
        if (!value.is_object()) return context.WrongKind("object", value);
        const size_t mark = context.path.size();
        auto readField = [&](const auto& field) {
            const auto found = value.find(field.name);
            if (found == value.end()) return true;  // missing: keep the default
            if (mark != 0) context.path += '.';
            context.path += field.name;
            const bool ok = ReadValue(*found, out.*(field.member), context);
            if (ok) context.path.resize(mark);
            return ok;
        };
        return std::apply([&](const auto&... field) { return (readField(field) && ...); }, RecordFields<V>());
    }
    return true;
}

template <Record T, class J>
bool FromJsonValue(const J& value, T& out, std::string* error) {
    // Read into a copy so a failure halfway leaves the caller's record untouched.
    T copy = out;
    ReadContext context{{}, error};
    if (!ReadValue(value, copy, context)) return false;
    out = std::move(copy);
    return true;
}

}  // namespace record_json

template <Record T>
nlohmann::ordered_json ToJson(const T& record) {
    return record_json::ToValue(record);
}

// Compact text; text fields that are not valid UTF-8 have the bad bytes replaced by U+FFFD rather than failing.
// Written directly, byte for byte what ToJson(record).dump(-1, ' ', false, error_handler_t::replace) gives, at a
// fraction of the cost. `buffer` is only storage to reuse (its contents are dropped): pass the last text back.
template <Record T>
std::string ToJsonText(const T& record, std::string buffer = {}) {
    JsonTextWriter writer(std::move(buffer));
    record_json::WriteValue(writer, record);
    return std::move(writer).Text();
}

template <Record T>
bool FromJson(const nlohmann::json& value, T& out, std::string* error) {
    return record_json::FromJsonValue(value, out, error);
}

template <Record T>
bool FromJson(const nlohmann::ordered_json& value, T& out, std::string* error) {
    return record_json::FromJsonValue(value, out, error);
}

// Parses (with the depth limit) and reads in one step; syntax errors come out as ParseJson gives them.
template <Record T>
bool FromJsonText(std::string_view text, T& out, std::string* error, size_t maxDepth = kDefaultJsonDepth) {
    const std::optional<nlohmann::json> value = ParseJson(text, maxDepth, error);
    return value && FromJson(*value, out, error);
}

}  // namespace engine
