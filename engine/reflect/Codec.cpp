#include "engine/reflect/Codec.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/json/JsonDescribe.h"

namespace engine {

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the buffer must be released with
    // std::free, not delete. On failure the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

template <class Info>
Info& SlotFor(std::unordered_map<std::type_index, std::unique_ptr<Info>>& slots, std::type_index type) {
    // A missing key gets a null pointer first, then its Info on the heap. A rehash of the map
    // moves nothing but the pointer, so the returned reference stays valid while the map grows.
    auto& slot = slots[type];
    if (!slot) slot = std::make_unique<Info>();
    return *slot;
}

std::string RangeText(int64_t min, uint64_t max) { return std::to_string(min) + ".." + std::to_string(max); }

}  // namespace

ComponentTypeInfo& TypeSlots::Component(std::type_index type) { return SlotFor(components_, type); }
EnumInfo& TypeSlots::Enum(std::type_index type) { return SlotFor(enums_, type); }
ClassInfo& TypeSlots::Class(std::type_index type) { return SlotFor(classes_, type); }

// Each kind of entry has its own sign of being blank: a false flag, an empty name, or
// Kind::Unregistered. The maps are unordered, so the lines come in no fixed order.
std::vector<std::string> TypeSlots::Unregistered() const {
    std::vector<std::string> out;
    for (const auto& [type, info] : components_)
        if (!info->registered) out.push_back("component type " + Demangle(type.name()) + " is used but never registered");
    for (const auto& [type, info] : enums_)
        if (info->name.empty()) out.push_back("enumeration " + Demangle(type.name()) + " is used but never registered");
    for (const auto& [type, info] : classes_)
        if (info->kind == ClassInfo::Kind::Unregistered)
            out.push_back("type " + Demangle(type.name()) + " is used but never registered as a record or an asset");
    return out;
}

// The result points into `value` and lives no longer than it does. An object with a second key
// beside "ref" is not a reference and gives null.
const std::string* ReferenceText(const nlohmann::json& value) {
    if (value.is_string()) return &value.get_ref<const std::string&>();
    if (value.is_object() && value.size() == 1) {
        auto it = value.find("ref");
        if (it != value.end() && it->is_string()) return &it->get_ref<const std::string&>();
    }
    return nullptr;
}

// The answer is in *asSigned when *negative is set and in *asUnsigned otherwise, so one function
// covers the range from int64_t's minimum to uint64_t's maximum. An output may already be written
// when the range check fails; use them only after true.
bool ReadInteger(const nlohmann::json& in, int64_t min, uint64_t max, int64_t* asSigned, uint64_t* asUnsigned,
                 bool* negative, ConvertError& error) {
    auto outOfRange = [&] { return error.Fail("expected integer in " + RangeText(min, max) + ", got " + Describe(in)); };
    *negative = false;
    // This test must come first, because is_number_integer is also true for unsigned values, and
    // one above int64_t's maximum would be misread as signed.
    if (in.is_number_unsigned()) {
        *asUnsigned = in.get<uint64_t>();
        return *asUnsigned <= max || outOfRange();
    }
    if (in.is_number_integer()) {
        const int64_t v = in.get<int64_t>();
        // For an unsigned target min is 0, so every negative value fails here: -1 read into a
        // uint8_t gives "expected integer in 0..255, got ...".
        if (v < 0) {
            *negative = true;
            *asSigned = v;
            return v >= min || outOfRange();
        }
        *asUnsigned = static_cast<uint64_t>(v);
        return *asUnsigned <= max || outOfRange();
    }
    if (in.is_number_float()) {
        // A whole number written with a fraction part ("2.0") is still that integer.
        const double d = in.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return error.Fail("expected integer, got " + Describe(in));
        if (d < 0) {
            if (d < static_cast<double>(min)) return outOfRange();
            *negative = true;
            *asSigned = static_cast<int64_t>(d);
            return true;
        }
        // This is 2^64, the first double too large for uint64_t. Converting it would be undefined,
        // so it is refused before the cast, not by the comparison with max.
        if (d >= 18446744073709551616.0) return outOfRange();
        *asUnsigned = static_cast<uint64_t>(d);
        return *asUnsigned <= max || outOfRange();
    }
    return error.Fail("expected integer, got " + std::string(JsonKind(in)));
}

bool ReadCharacter(const nlohmann::json& in, char32_t maxCodePoint, char32_t* out, ConvertError& error) {
    if (!in.is_string()) return error.Fail("expected one-character string, got " + std::string(JsonKind(in)));
    const auto cp = utf8::SingleCodePoint(in.get_ref<const std::string&>());
    if (!cp) return error.Fail("expected one character, got " + Describe(in));
    // For a char the limit is 0xFF: "é" (0xE9) passes, while "€" (0x20AC) is one character but too
    // large.
    if (*cp > maxCodePoint) return error.Fail("expected a character this field can hold, got " + Describe(in));
    *out = *cp;
    return true;
}

// When two names share a value, the first in `values` wins, so that is the one WriteEnum writes.
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

const int64_t* EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [name, v] : values)
        if (name == valueName) return &v;
    return nullptr;
}

std::string EnumInfo::ListNames() const {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        // The last name is joined with " or ", the others with commas: three names give "A, B or
        // C", and a single name stands alone.
        if (i > 0) out += i + 1 == values.size() ? " or " : ", ";
        out += values[i].first;
    }
    return out;
}

bool ReadEnum(const EnumInfo& info, const nlohmann::json& in, int64_t* out, ConvertError& error) {
    if (info.name.empty()) return error.Fail("this enumeration is not registered");
    if (in.is_string()) {
        const std::string& name = in.get_ref<const std::string&>();
        const int64_t* value = info.ValueOf(name);
        if (!value) return error.Fail("unknown " + info.name + " " + QuoteText(name) + " (expected " + info.ListNames() + ")");
        *out = *value;
        return true;
    }
    if (in.is_number_integer()) {
        const bool fits = !in.is_number_unsigned() || in.get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max());
        const int64_t number = fits ? in.get<int64_t>() : 0;
        if (!fits || !info.NameOf(number)) return error.Fail(info.name + " has no value " + in.dump());
        *out = number;
        return true;
    }
    return error.Fail("expected " + info.name + " name or number, got " + std::string(JsonKind(in)));
}

nlohmann::json WriteEnum(const EnumInfo& info, int64_t value) {
    if (const std::string* name = info.NameOf(value)) return *name;
    return value;
}

bool ReadVec3(const nlohmann::json& in, Vec3& out, ConvertError& error) {
    const bool shaped = in.is_array() && (in.size() == 2 || in.size() == 3) &&
                        std::all_of(in.begin(), in.end(), [](const nlohmann::json& v) {
                            // The limit is tested as a double, before the narrowing to float
                            // below, which is undefined for values out of range. NaN fails the
                            // comparison too.
                            return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
                        });
    if (!shaped) return error.Fail("expected [x, y] or [x, y, z] of numbers, got " + std::string(JsonKind(in)));
    out = Vec3{in[0].get<float>(), in[1].get<float>(), in.size() == 3 ? in[2].get<float>() : 0.0f};
    return true;
}

bool ReadReference(const nlohmann::json& in, std::string_view componentType, const ConvertContext& ctx,
                   SceneObject** out, ConvertError& error) {
    *out = nullptr;
    // True with *out still null has two meanings: the JSON was null, or the text passed the check
    // in checking mode. Callers must take a null object as an empty handle, not as a failure.
    if (in.is_null()) return true;
    const std::string* text = ReferenceText(in);
    if (!text) return error.Fail("expected object path or null, got " + std::string(JsonKind(in)));
    std::string message;
    // Checking comes before the resolver is looked at, so validation works with no resolver set
    // and before any object exists.
    if (ctx.checking()) {
        if (!(*ctx.check)(*text, componentType, &message)) return error.Fail(std::move(message));
        return true;
    }
    if (!ctx.resolve || !*ctx.resolve) return error.Fail("object references cannot be resolved here");
    *out = (*ctx.resolve)(*text, &message);
    if (!*out) return error.Fail(message.empty() ? "no object " + *text : std::move(message));
    return true;
}

}  // namespace engine
