#pragma once
// Typed conversions between member values and JSON, both ways, chosen at compile time by the member's type:
//   bool; every integer width (range-checked); float/double; std::string; char/char16_t/char32_t as one-character
//   texts; enumerations by name (reading also takes the number); std::vector of any of these; Vec3 as [x, y, z];
//   Handle<SceneObject> and Handle<T> of a component type as the object's path (null when empty); nlohmann::json as is;
//   records (an object by field name) and named assets (their name), registered at run time; and any type that
//   specialises CustomCodec.
// A codec is made once, when a member is registered, and keeps what it needs (the enumeration's names, the record's
// fields), so a conversion builds no strings unless it fails.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec3.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/ScalarTypes.h"
#include "engine/reflect/ConvertContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Utf8.h"

namespace engine {

// What the Registry knows, by C++ type: component types, enumerations, records and assets. An entry is made the first
// time a type is mentioned, so a member (or a derived type) may use a type before that type itself is registered;
// the entries never move, so codecs keep pointers to them.
class TypeSlots {
public:
    ComponentTypeInfo& Component(std::type_index type);
    EnumInfo& Enum(std::type_index type);
    ClassInfo& Class(std::type_index type);
    // The entries that were used but never registered, one line each.
    std::vector<std::string> Unregistered() const;

private:
    std::unordered_map<std::type_index, std::unique_ptr<ComponentTypeInfo>> components_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes_;
};

// The text of a reference: a plain string or {"ref": text}. Null when the value is neither.
const std::string* ReferenceText(const nlohmann::json& value);

// A type converts its own way by specialising CustomCodec<T> with `static constexpr bool kCustom = true;`,
// `explicit CustomCodec(TypeSlots&)`, `nlohmann::json Write(const T&) const` and
// `bool Read(const nlohmann::json&, T&, const ConvertContext&, ConvertError&) const`.
template <class T>
struct CustomCodec {
    static constexpr bool kCustom = false;
};

// The default: a registered record or named asset.
template <class T>
class Codec {
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>,
                  "this member type has no conversion to JSON");

public:
    explicit Codec(TypeSlots& slots) : info_(&slots.Class(typeid(T))) {}

    nlohmann::json Write(const T& value) const {
        switch (info_->kind) {
            case ClassInfo::Kind::Record: {
                nlohmann::json out = nlohmann::json::object();
                for (const FieldInfo& f : info_->fields.all()) out[f.name] = f.get(&value);
                return out;
            }
            case ClassInfo::Kind::Asset: {
                std::string name = info_->assetName(&value);
                return name.empty() ? nlohmann::json() : nlohmann::json(std::move(name));
            }
            case ClassInfo::Kind::Unregistered: break;
        }
        return nullptr;
    }

    bool Read(const nlohmann::json& in, T& out, const ConvertContext& ctx, ConvertError& error) const {
        switch (info_->kind) {
            case ClassInfo::Kind::Record: {
                if (!in.is_object()) return error.Fail("expected object, got " + std::string(JsonKind(in)));
                for (const auto& [key, value] : in.items()) {
                    const FieldInfo* field = info_->fields.Find(key);
                    if (!field) return error.Fail("unknown field \"" + key + "\" of " + info_->name);
                    if (!field->set(&out, value, ctx, error)) {
                        error.where.insert(0, "." + key);
                        return false;
                    }
                }
                return true;
            }
            case ClassInfo::Kind::Asset: {
                if (!in.is_null() && !in.is_string())
                    return error.Fail("expected " + info_->name + " name or null, got " + std::string(JsonKind(in)));
                std::string message;
                const std::string none;
                if (!info_->findAsset(in.is_null() ? none : in.get_ref<const std::string&>(), &out, &message))
                    return error.Fail(std::move(message));
                return true;
            }
            case ClassInfo::Kind::Unregistered: break;
        }
        return error.Fail("this value's type is not registered");
    }

private:
    const ClassInfo* info_;
};

template <class T>
    requires(CustomCodec<T>::kCustom)
class Codec<T> : public CustomCodec<T> {
public:
    explicit Codec(TypeSlots& slots) : CustomCodec<T>(slots) {}
};

template <>
class Codec<bool> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(bool value) const { return value; }
    bool Read(const nlohmann::json& in, bool& out, const ConvertContext&, ConvertError& error) const {
        if (!in.is_boolean()) return error.Fail("expected boolean, got " + std::string(JsonKind(in)));
        out = in.get<bool>();
        return true;
    }
};

// Integers reject fractions and values outside the type's range.
bool ReadInteger(const nlohmann::json& in, int64_t min, uint64_t max, int64_t* asSigned, uint64_t* asUnsigned,
                 bool* negative, ConvertError& error);

template <IntegerType T>
class Codec<T> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(T value) const { return value; }
    bool Read(const nlohmann::json& in, T& out, const ConvertContext&, ConvertError& error) const {
        int64_t s = 0;
        uint64_t u = 0;
        bool negative = false;
        if (!ReadInteger(in, static_cast<int64_t>(std::numeric_limits<T>::min()),
                         static_cast<uint64_t>(std::numeric_limits<T>::max()), &s, &u, &negative, error))
            return false;
        out = negative ? static_cast<T>(s) : static_cast<T>(u);
        return true;
    }
};

template <std::floating_point T>
class Codec<T> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(T value) const { return value; }
    bool Read(const nlohmann::json& in, T& out, const ConvertContext&, ConvertError& error) const {
        if (!in.is_number()) return error.Fail("expected number, got " + std::string(JsonKind(in)));
        const double value = in.get<double>();
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            return error.Fail("expected number in the range of a float, got " + Describe(in));
        out = static_cast<T>(value);
        return true;
    }
};

template <>
class Codec<std::string> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(const std::string& value) const { return value; }
    bool Read(const nlohmann::json& in, std::string& out, const ConvertContext&, ConvertError& error) const {
        if (!in.is_string()) return error.Fail("expected string, got " + std::string(JsonKind(in)));
        out = in.get_ref<const std::string&>();
        return true;
    }
};

// A character is a one-character text; `maxCodePoint` is the largest the type holds (char: Latin-1).
bool ReadCharacter(const nlohmann::json& in, char32_t maxCodePoint, char32_t* out, ConvertError& error);

template <CharacterType T>
class Codec<T> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(T value) const {
        using Unsigned = std::make_unsigned_t<T>;
        return utf8::Encode(static_cast<char32_t>(static_cast<Unsigned>(value)));
    }
    bool Read(const nlohmann::json& in, T& out, const ConvertContext&, ConvertError& error) const {
        constexpr char32_t kMax = sizeof(T) == 1 ? 0xFF : sizeof(T) == 2 ? 0xFFFF : 0x10FFFF;
        char32_t c = 0;
        if (!ReadCharacter(in, kMax, &c, error)) return false;
        out = static_cast<T>(c);
        return true;
    }
};

// Enumerations by name; reading also takes the number of a registered value.
bool ReadEnum(const EnumInfo& info, const nlohmann::json& in, int64_t* out, ConvertError& error);
nlohmann::json WriteEnum(const EnumInfo& info, int64_t value);

template <class T>
    requires std::is_enum_v<T>
class Codec<T> {
public:
    explicit Codec(TypeSlots& slots) : info_(&slots.Enum(typeid(T))) {}
    nlohmann::json Write(T value) const { return WriteEnum(*info_, static_cast<int64_t>(value)); }
    bool Read(const nlohmann::json& in, T& out, const ConvertContext&, ConvertError& error) const {
        int64_t value = 0;
        if (!ReadEnum(*info_, in, &value, error)) return false;
        out = static_cast<T>(value);
        return true;
    }

private:
    const EnumInfo* info_;
};

template <class E, class A>
class Codec<std::vector<E, A>> {
public:
    explicit Codec(TypeSlots& slots) : element_(slots) {}
    nlohmann::json Write(const std::vector<E, A>& value) const {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : value) out.push_back(element_.Write(e));
        return out;
    }
    bool Read(const nlohmann::json& in, std::vector<E, A>& out, const ConvertContext& ctx, ConvertError& error) const {
        if (!in.is_array()) return error.Fail("expected array, got " + std::string(JsonKind(in)));
        std::vector<E, A> fresh;
        fresh.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            E element{};
            if (!element_.Read(in[i], element, ctx, error)) {
                error.where.insert(0, "[" + std::to_string(i) + "]");
                return false;
            }
            fresh.push_back(std::move(element));
        }
        out = std::move(fresh);
        return true;
    }

private:
    Codec<E> element_;
};

// [x, y] or [x, y, z]; a missing z is 0.
bool ReadVec3(const nlohmann::json& in, Vec3& out, ConvertError& error);

template <>
class Codec<Vec3> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(const Vec3& v) const { return nlohmann::json::array({v.x, v.y, v.z}); }
    bool Read(const nlohmann::json& in, Vec3& out, const ConvertContext&, ConvertError& error) const {
        return ReadVec3(in, out, error);
    }
};

template <>
class Codec<nlohmann::json> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(const nlohmann::json& value) const { return value; }
    bool Read(const nlohmann::json& in, nlohmann::json& out, const ConvertContext&, ConvertError&) const {
        out = in;
        return true;
    }
};

// The object a reference names: resolved in normal use, only checked (and left null) while validating.
// `componentType` is empty for a plain object reference.
bool ReadReference(const nlohmann::json& in, std::string_view componentType, const ConvertContext& ctx,
                   SceneObject** out, ConvertError& error);

template <>
class Codec<Handle<SceneObject>> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(const Handle<SceneObject>& value) const {
        if (SceneObject* object = value.Get()) return object->path();
        return nullptr;
    }
    bool Read(const nlohmann::json& in, Handle<SceneObject>& out, const ConvertContext& ctx, ConvertError& error) const {
        SceneObject* object = nullptr;
        if (!ReadReference(in, {}, ctx, &object, error)) return false;
        out = object ? object->handle() : Handle<SceneObject>();
        return true;
    }
};

// The component of type C on the object, or null with a message.
template <ComponentType C>
C* ComponentOn(SceneObject& object, ConvertError& error) {
    C* component = object.GetComponent<C>();
    if (!component) error.Fail("object " + object.path() + " has no " + std::string(C::kTypeName));
    return component;
}

template <ComponentType C>
class Codec<Handle<C>> {
public:
    explicit Codec(TypeSlots&) {}
    nlohmann::json Write(const Handle<C>& value) const {
        if (C* component = value.Get()) return component->object().path();
        return nullptr;
    }
    bool Read(const nlohmann::json& in, Handle<C>& out, const ConvertContext& ctx, ConvertError& error) const {
        SceneObject* object = nullptr;
        if (!ReadReference(in, C::kTypeName, ctx, &object, error)) return false;
        if (!object) {
            out = Handle<C>();
            return true;
        }
        C* component = ComponentOn<C>(*object, error);
        if (!component) return false;
        out = component->template handleAs<C>();
        return true;
    }
};

}  // namespace engine
