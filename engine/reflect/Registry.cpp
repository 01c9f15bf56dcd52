#include "engine/reflect/Registry.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonDescribe.h"

namespace engine {

namespace {

// A type without a base has depth 1, one derived from it 2, and null 0. The cap of 64 ends the
// walk even if the base links form a loop.
int Depth(const ComponentTypeInfo* type) {
    int depth = 0;
    for (; type && depth < 64; type = type->base) ++depth;
    return depth;
}

std::string Label(std::string_view type, std::string_view member) {
    std::string out(type);
    out += '.';
    out += member;
    return out;
}

// "Type.member[3]: expected integer, got string" for fields; operations put a colon before the argument.
std::string ConvertMessage(std::string_view type, std::string_view member, const ConvertError& e, bool operation) {
    std::string out = Label(type, member);
    if (!e.where.empty()) {
        if (operation) out += ": ";
        out += e.where;
    }
    out += ": ";
    out += e.message;
    return out;
}

// Callers may pass a null `error` when they don't want the text, so messages go through here
// rather than being assigned directly.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool SetField(const FieldInfo& f, void* self, std::string_view type, const nlohmann::json& value,
              const ObjectResolver* resolve, std::string* error) {
    if (f.readOnly) {
        SetError(error, Label(type, f.name) + " is read-only");
        return false;
    }
    // ctx.check stays null, so the setter stores the value instead of just validating it. With a
    // null `resolve`, ReadReference refuses every object reference except JSON null.
    ConvertContext ctx;
    ctx.resolve = resolve;
    ConvertError convert;
    try {
        if (f.set(self, value, ctx, convert)) return true;
    } catch (const std::exception& e) {
        // The whole ConvertError is replaced, so a position recorded before the exception is
        // dropped and the message reads "Type.member: failed: ...".
        convert = ConvertError{{}, std::string("failed: ") + e.what()};
    }
    SetError(error, ConvertMessage(type, f.name, convert, false));
    return false;
}

bool GetField(const FieldInfo& f, const void* self, std::string_view type, nlohmann::json* out, std::string* error) {
    try {
        // The getter finishes before *out is touched, so an exception leaves the caller's value as
        // it was. It runs even when `out` is null.
        nlohmann::json value = f.get(self);
        if (out) *out = std::move(value);
        return true;
    } catch (const std::exception& e) {
        SetError(error, Label(type, f.name) + ": failed: " + e.what());
        return false;
    }
}

bool CallOperation(const OperationInfo& op, void* self, std::string_view type, const nlohmann::json& args,
                   const ObjectResolver* resolve, nlohmann::json* result, std::string* error) {
    ConvertContext ctx;
    ctx.resolve = resolve;
    ConvertError convert;
    std::string failure;
    if (op.call(self, args, ctx, result, &failure, convert)) return true;
    // A conversion message means an argument was refused, and its position is added. Otherwise the
    // operation itself failed and `failure` holds the reason.
    if (!convert.message.empty())
        SetError(error, ConvertMessage(type, op.name, convert, true));
    else
        SetError(error, Label(type, op.name) + ": " + failure);
    return false;
}

}  // namespace

Registry::Registry() = default;
Registry::~Registry() = default;

void Registry::AddName(const ComponentTypeInfo& info) {
    // The registry keeps the address of `info`, so the entry must stay in place as long as the
    // registry is used. On a duplicate name the first type keeps it; the second becomes a problem
    // line and stays out of ordered_, so the scan in TypeOf passes it over.
    auto [it, inserted] = byName_.emplace(info.name, &info);
    if (!inserted) {
        problems_.push_back("component type name \"" + std::string(info.name) + "\" is taken by two types");
        return;
    }
    ordered_.push_back(&info);
}

// Blank entries are collected afresh on each call, so a type registered since the last call drops
// off the list, while the lines in problems_ stay.
std::vector<std::string> Registry::Problems() const {
    std::vector<std::string> out = problems_;
    for (std::string& line : slots_.Unregistered()) out.push_back(std::move(line));
    return out;
}

const ComponentTypeInfo* Registry::Find(std::string_view typeName) const {
    auto it = byName_.find(typeName);
    return it == byName_.end() ? nullptr : it->second;
}

// Although const, this writes to the byDynamicType_ cache, so calls from several threads would
// need a lock. The key is the component's most derived class, and the full scan runs when that
// class is not cached yet.
const ComponentTypeInfo* Registry::TypeOf(const Component& component) const {
    const std::type_index key(typeid(component));
    if (auto it = byDynamicType_.find(key); it != byDynamicType_.end()) return it->second;
    // The deepest registered type the instance is; on a tie, the one it was attached as.
    const ComponentTypeInfo* best = nullptr;
    int bestDepth = -1;
    for (const ComponentTypeInfo* type : ordered_) {
        if (!type->isInstance(component)) continue;
        const int depth = Depth(type);
        // An instance of a derived type also matches its base. With the base at depth 1 and the
        // derived type at depth 2, the derived one wins whichever was registered first.
        if (depth > bestDepth || (depth == bestDepth && type->name == component.typeName())) {
            best = type;
            bestDepth = depth;
        }
    }
    // A null result is cached too, so a class with no registered type isn't scanned for again.
    byDynamicType_.emplace(key, best);
    return best;
}

// Returns the first match in the object's own order. Destroyed components can still be in the list
// and are skipped. The object keeps ownership of the result.
Component* Registry::ComponentOf(const SceneObject& object, const ComponentTypeInfo& type) const {
    if (!type.isInstance) return nullptr;
    for (const auto& c : object.components())
        if (!c->IsDestroyed() && type.isInstance(*c)) return c.get();
    return nullptr;
}

// Null when the type has no factory, so callers must check before attaching the result.
std::shared_ptr<Component> Registry::Create(const ComponentTypeInfo& type) const {
    return type.factory ? type.factory() : nullptr;
}

const ComponentTypeInfo* Registry::TypeOrError(const Component& component, std::string* error) const {
    const ComponentTypeInfo* type = TypeOf(component);
    if (!type) SetError(error, "component type " + std::string(component.typeName()) + " is not registered");
    return type;
}

const ComponentTypeInfo* Registry::StaticTypeOrError(std::string_view typeName, std::string* error) const {
    const ComponentTypeInfo* type = Find(typeName);
    if (!type) SetError(error, "no component type " + QuoteText(typeName));
    return type;
}

const FieldInfo* Registry::FieldOrError(const ComponentTypeInfo& type, std::string_view field, std::string* error) const {
    const FieldInfo* f = type.FindField(field);
    if (!f)
        SetError(error, std::string(type.name) + " has no field " + QuoteText(field) +
                            (type.FindStaticField(field) ? " (it is static: leave out the target)" : ""));
    return f;
}

const FieldInfo* Registry::StaticFieldOrError(const ComponentTypeInfo& type, std::string_view field,
                                              std::string* error) const {
    const FieldInfo* f = type.FindStaticField(field);
    if (!f) SetError(error, std::string(type.name) + " has no static field " + QuoteText(field));
    return f;
}

bool Registry::Get(const Component& component, std::string_view field, nlohmann::json* out, std::string* error) const {
    const ComponentTypeInfo* type = TypeOrError(component, error);
    if (!type) return false;
    const FieldInfo* f = FieldOrError(*type, field, error);
    if (!f) return false;
    // The pointer passed on is to the Component base, as FieldInfo requires. A pointer to the
    // derived class could hold a different address once it becomes void*.
    return GetField(*f, static_cast<const void*>(&component), type->name, out, error);
}

bool Registry::Set(Component& component, std::string_view field, const nlohmann::json& value,
                   const ObjectResolver* resolve, std::string* error) const {
    const ComponentTypeInfo* type = TypeOrError(component, error);
    if (!type) return false;
    const FieldInfo* f = FieldOrError(*type, field, error);
    if (!f) return false;
    return SetField(*f, static_cast<void*>(&component), type->name, value, resolve, error);
}

bool Registry::Call(Component& component, std::string_view operation, const nlohmann::json& args,
                    const ObjectResolver* resolve, nlohmann::json* result, std::string* error) const {
    const ComponentTypeInfo* type = TypeOrError(component, error);
    if (!type) return false;
    const OperationInfo* op = type->FindOperation(operation);
    if (!op) {
        SetError(error, std::string(type->name) + " has no operation " + QuoteText(operation) +
                            (type->FindStaticOperation(operation) ? " (it is static: leave out the target)" : ""));
        return false;
    }
    return CallOperation(*op, static_cast<void*>(&component), type->name, args, resolve, result, error);
}

bool Registry::GetStatic(Engine& engine, std::string_view typeName, std::string_view field, nlohmann::json* out,
                         std::string* error) const {
    const ComponentTypeInfo* type = StaticTypeOrError(typeName, error);
    if (!type) return false;
    const FieldInfo* f = StaticFieldOrError(*type, field, error);
    if (!f) return false;
    // For static members `self` is the Engine, not a component. The getter casts the void* back
    // without a check, so the two kinds must not be mixed.
    return GetField(*f, static_cast<const void*>(&engine), type->name, out, error);
}

bool Registry::SetStatic(Engine& engine, std::string_view typeName, std::string_view field,
                         const nlohmann::json& value, const ObjectResolver* resolve, std::string* error) const {
    const ComponentTypeInfo* type = StaticTypeOrError(typeName, error);
    if (!type) return false;
    const FieldInfo* f = StaticFieldOrError(*type, field, error);
    if (!f) return false;
    return SetField(*f, static_cast<void*>(&engine), type->name, value, resolve, error);
}

bool Registry::CallStatic(Engine& engine, std::string_view typeName, std::string_view operation,
                          const nlohmann::json& args, const ObjectResolver* resolve, nlohmann::json* result,
                          std::string* error) const {
    const ComponentTypeInfo* type = StaticTypeOrError(typeName, error);
    if (!type) return false;
    const OperationInfo* op = type->FindStaticOperation(operation);
    if (!op) {
        SetError(error, std::string(type->name) + " has no static operation " + QuoteText(operation));
        return false;
    }
    return CallOperation(*op, static_cast<void*>(&engine), type->name, args, resolve, result, error);
}

// The lambda keeps `this`, so the registry must outlive the engine's use of the caller. Calls made
// this way have no resolver and drop the operation's return value; the engine gets just success or
// an error text.
void Registry::InstallOperationCaller(Engine& engine) const {
    engine.SetOperationCaller([this](Component& component, std::string_view operation, std::string* error) {
        return Call(component, operation, noArguments_, nullptr, nullptr, error);
    });
}

}  // namespace engine
