#include "app/driver/CommandFields.h"

#include <cmath>

namespace app {

std::string DescribeJson(const nlohmann::json& value) {
    using nlohmann::json;
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.size() > 40) return "a string of " + std::to_string(text.size()) + " bytes";
            return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "number " + value.dump();
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

const nlohmann::json* CommandFields::Find(std::string_view field) const {
    if (!command_.is_object()) return nullptr;
    auto it = command_.find(field);
    return it == command_.end() ? nullptr : &*it;
}

bool CommandFields::OnlyThese(std::initializer_list<std::string_view> fields) {
    for (auto it = command_.begin(); it != command_.end(); ++it) {
        if (it.key() == "do") continue;
        bool known = false;
        for (std::string_view f : fields) known = known || f == it.key();
        if (known) continue;
        std::string list;
        for (std::string_view f : fields) list += (list.empty() ? "" : ", ") + std::string(f);
        return Fail("unknown field \"" + it.key() + "\" (" + (list.empty() ? "it takes no fields" : "fields: " + list) + ")");
    }
    return true;
}

bool CommandFields::Fail(std::string message) {
    error_ = verb_ + ": " + std::move(message);
    return false;
}

bool CommandFields::Fail(std::string_view field, std::string_view expected, const nlohmann::json& got) {
    return Fail("\"" + std::string(field) + "\" must be " + std::string(expected) + ", not " + DescribeJson(got));
}

bool CommandFields::Missing(std::string_view field, bool required) {
    if (!required) return true;
    return Fail("missing \"" + std::string(field) + "\"");
}

bool CommandFields::Integer(std::string_view field, int64_t& out, int64_t min, int64_t max, bool required) {
    const nlohmann::json* v = Find(field);
    if (!v) return Missing(field, required);
    const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    int64_t value = 0;
    if (v->is_number_integer()) {
        value = v->get<int64_t>();
    } else if (v->is_number_unsigned()) {
        if (v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return Fail(field, expected, *v);
        value = static_cast<int64_t>(v->get<uint64_t>());
    } else if (v->is_number_float() && std::isfinite(v->get<double>()) && std::trunc(v->get<double>()) == v->get<double>() &&
               std::fabs(v->get<double>()) < 9e15) {
        value = static_cast<int64_t>(v->get<double>());  // 3.0 is a whole number
    } else {
        return Fail(field, expected, *v);
    }
    if (value < min || value > max) return Fail(field, expected, *v);
    out = value;
    return true;
}

bool CommandFields::Number(std::string_view field, double& out, double min, double max, bool required) {
    const nlohmann::json* v = Find(field);
    if (!v) return Missing(field, required);
    const auto bound = [](double b) {
        // Whole bounds read as whole numbers ("0 to 3600", not "0.0 to 3600.0").
        if (std::trunc(b) == b && std::fabs(b) < 1e15) return std::to_string(static_cast<int64_t>(b));
        return nlohmann::json(b).dump();
    };
    const std::string expected = "a number from " + bound(min) + " to " + bound(max);
    if (!v->is_number()) return Fail(field, expected, *v);
    const double value = v->get<double>();
    if (!(value >= min && value <= max)) return Fail(field, expected, *v);
    out = value;
    return true;
}

bool CommandFields::Bool(std::string_view field, bool& out, bool required) {
    const nlohmann::json* v = Find(field);
    if (!v) return Missing(field, required);
    if (!v->is_boolean()) return Fail(field, "true or false", *v);
    out = v->get<bool>();
    return true;
}

bool CommandFields::String(std::string_view field, std::string& out, bool required) {
    const nlohmann::json* v = Find(field);
    if (!v) return Missing(field, required);
    if (!v->is_string()) return Fail(field, "a string", *v);
    out = v->get<std::string>();
    return true;
}

bool CommandFields::Array(std::string_view field, const nlohmann::json*& out, bool required) {
    const nlohmann::json* v = Find(field);
    if (!v) return Missing(field, required);
    if (!v->is_array()) return Fail(field, "an array", *v);
    out = v;
    return true;
}

bool CommandFields::Object(std::string_view field, const nlohmann::json*& out, bool required) {
    const nlohmann::json* v = Find(field);
    if (!v) return Missing(field, required);
    if (!v->is_object()) return Fail(field, "an object", *v);
    out = v;
    return true;
}

}  // namespace app
