#pragma once
// The component registry: what every component type is called, how to make one, and its fields, properties,
// operations and binding slots, reached by name with values as JSON. The application owns one Registry and fills it
// explicitly at start (no registration at static initialisation, no global registry):
//
//   Registry registry;
//   RegisterEngineTypes(registry);
//   registry.Enum<PowerupType>("PowerupType", {{"Timex3", PowerupType::Timex3}, {"Hint", PowerupType::Hint}});
//   registry.Record<Color>("Color").Field("r", &Color::r) ...;
//   registry.Add<LevelController>().Field("coins", &LevelController::coins).Operation("AddCoins", &LevelController::AddCoins);
//   registry.GetStatic(engine, "GameManager", "IsGameRunning", &value, &error);  // that engine's flag
//   registry.InstallOperationCaller(engine);
//
// Lookups are by precomputed tables; a get, set or call builds no strings unless it fails. Not thread-safe: use it
// from the main thread.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/ConvertContext.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Engine;
class SceneObject;

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // --- registration

    // Registers component type T under T::kTypeName with a factory (when T can be made with no arguments).
    // Calling it again for the same type adds to the same entry.
    template <ComponentType T>
    TypeBuilder<T> Add() {
        ComponentTypeInfo& info = slots_.Component(typeid(T));
        byDynamicType_.clear();
        if (!info.registered) {
            info.registered = true;
            info.name = T::kTypeName;
            info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info.factory = [] { return std::shared_ptr<Component>(MakeComponent<T>()); };
            AddName(info);
        }
        return TypeBuilder<T>(info, slots_, problems_);
    }

    // Registers an enumeration's names; values convert to and from these names (and from their numbers).
    template <class E>
        requires std::is_enum_v<E>
    void Enum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        EnumInfo& info = slots_.Enum(typeid(E));
        info.name = std::move(name);
        info.values.clear();
        for (const auto& [valueName, value] : values) info.values.emplace_back(std::string(valueName), static_cast<int64_t>(value));
    }

    // Registers a plain struct converted as an object by field name.
    template <class R>
    RecordBuilder<R> Record(std::string name) {
        ClassInfo& info = slots_.Class(typeid(R));
        info.kind = ClassInfo::Kind::Record;
        info.name = std::move(name);
        return RecordBuilder<R>(info, slots_, problems_);
    }

    // Registers a kind of named asset (sprite, audio clip): converted as its name; `find` looks one up by name
    // ("" for none) and answers false with a message when there is no such asset.
    template <class A>
    void Asset(std::string kind, std::function<std::string(const A&)> nameOf,
               std::function<bool(std::string_view name, A& out, std::string* error)> find) {
        ClassInfo& info = slots_.Class(typeid(A));
        info.kind = ClassInfo::Kind::Asset;
        info.name = std::move(kind);
        info.assetName = [nameOf = std::move(nameOf)](const void* asset) { return nameOf(*static_cast<const A*>(asset)); };
        info.findAsset = [find = std::move(find)](std::string_view name, void* asset, std::string* error) {
            return find(name, *static_cast<A*>(asset), error);
        };
    }

    // Lines naming what registration got wrong: types used but never registered (bases, enumerations, records),
    // type names taken twice, members declared twice. Empty when all is well.
    std::vector<std::string> Problems() const;

    // --- lookup

    const ComponentTypeInfo* Find(std::string_view typeName) const;
    // The most derived registered type of the component (null when none fits).
    const ComponentTypeInfo* TypeOf(const Component& component) const;
    // The first live component of that type (or a derived one) on the object.
    Component* ComponentOf(const SceneObject& object, const ComponentTypeInfo& type) const;
    // A new, unattached component of the type; null for abstract types.
    std::shared_ptr<Component> Create(const ComponentTypeInfo& type) const;
    // Registered component types, in registration order.
    const std::vector<const ComponentTypeInfo*>& types() const { return ordered_; }
    TypeSlots& slots() { return slots_; }

    // --- members by name; every failure is one line such as "LevelController.coins: expected integer, got string",
    // and a failed set or call changes nothing. `resolve` finds the objects that reference texts name (may be null
    // when no references are involved).

    bool Get(const Component& component, std::string_view field, nlohmann::json* out, std::string* error) const;
    bool Set(Component& component, std::string_view field, const nlohmann::json& value, const ObjectResolver* resolve,
             std::string* error) const;
    // `args` is a JSON array; `result` receives the return value when the operation has one (and is left untouched
    // when it has none).
    bool Call(Component& component, std::string_view operation, const nlohmann::json& args,
              const ObjectResolver* resolve, nlohmann::json* result, std::string* error) const;

    // Static members act on the state `engine` keeps (its published instances, flags and events).
    bool GetStatic(Engine& engine, std::string_view typeName, std::string_view field, nlohmann::json* out,
                   std::string* error) const;
    bool SetStatic(Engine& engine, std::string_view typeName, std::string_view field, const nlohmann::json& value,
                   const ObjectResolver* resolve, std::string* error) const;
    bool CallStatic(Engine& engine, std::string_view typeName, std::string_view operation, const nlohmann::json& args,
                    const ObjectResolver* resolve, nlohmann::json* result, std::string* error) const;

    // Delayed and repeated calls by name (Component::Invoke) run through this registry from now on; the registry must
    // outlive the engine.
    void InstallOperationCaller(Engine& engine) const;

private:
    void AddName(const ComponentTypeInfo& info);
    const ComponentTypeInfo* TypeOrError(const Component& component, std::string* error) const;
    const ComponentTypeInfo* StaticTypeOrError(std::string_view typeName, std::string* error) const;
    const FieldInfo* FieldOrError(const ComponentTypeInfo& type, std::string_view field, std::string* error) const;
    const FieldInfo* StaticFieldOrError(const ComponentTypeInfo& type, std::string_view field, std::string* error) const;

    TypeSlots slots_;
    std::unordered_map<std::string_view, const ComponentTypeInfo*> byName_;
    std::vector<const ComponentTypeInfo*> ordered_;
    std::vector<std::string> problems_;
    // The most derived registered type per dynamic C++ type, filled on first lookup.
    mutable std::unordered_map<std::type_index, const ComponentTypeInfo*> byDynamicType_;
    const nlohmann::json noArguments_ = nlohmann::json::array();
};

}  // namespace engine
