#pragma once
// What the registry knows about one type: component types (name, factory, base, members), enumerations (names and
// values) and plain classes used as values (records with fields, or named assets such as sprites and clips).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Members.h"

namespace engine {

class Component;

// Name lookups by string_view without building a std::string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameIndex = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;

// Members kept in declaration order with an index by name.
template <class Member>
class MemberTable {
public:
    // False when the name is taken (the first declaration stays).
    bool Add(Member member) {
        if (index_.count(member.name)) return false;
        index_.emplace(member.name, members_.size());
        members_.push_back(std::move(member));
        return true;
    }
    const Member* Find(std::string_view name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &members_[it->second];
    }
    const std::vector<Member>& all() const { return members_; }

private:
    std::vector<Member> members_;
    NameIndex index_;
};

class ComponentTypeInfo {
public:
    std::string_view name;  // the type's kTypeName; empty until registered
    bool registered = false;
    const ComponentTypeInfo* base = nullptr;
    std::function<std::shared_ptr<Component>()> factory;  // empty for abstract types
    bool (*isInstance)(const Component&) = nullptr;      // the component is of this type or one derived from it

    MemberTable<FieldInfo> fields;          // instance fields and properties, this type's own
    MemberTable<FieldInfo> staticFields;
    MemberTable<OperationInfo> operations;  // instance operations, this type's own
    MemberTable<OperationInfo> staticOperations;
    MemberTable<BindingSlot> bindings;

    // Own members first, then the base's, and so on up.
    const FieldInfo* FindField(std::string_view member) const;
    const FieldInfo* FindStaticField(std::string_view member) const;
    const OperationInfo* FindOperation(std::string_view member) const;
    const OperationInfo* FindStaticOperation(std::string_view member) const;
    const BindingSlot* FindBinding(std::string_view member) const;
    // This type or one of its registered bases is `other`.
    bool IsA(const ComponentTypeInfo& other) const;
};

struct EnumInfo {
    std::string name;  // empty until registered
    std::vector<std::pair<std::string, int64_t>> values;

    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(std::string_view valueName) const;
    // "Timex3, Hint or Skip", for messages.
    std::string ListNames() const;
};

// A plain class used as a value: a record (an object by field name) or a named asset (its name).
struct ClassInfo {
    enum class Kind { Unregistered, Record, Asset };
    Kind kind = Kind::Unregistered;
    std::string name;

    MemberTable<FieldInfo> fields;  // records: `self` is the record

    // Assets: the asset's name ("" for none, written as null) and finding one by name ("" for none).
    std::function<std::string(const void* asset)> assetName;
    std::function<bool(std::string_view name, void* asset, std::string* error)> findAsset;
};

}  // namespace engine
