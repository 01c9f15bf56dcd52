#pragma once
// The type-erased members a registered type declares: fields and properties (read and written as JSON), operations
// (called with JSON arguments) and binding slots (lists of operation calls a scene file binds, such as a button's
// click listeners). The typed code that fills them lives in TypeBuilder.h.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/reflect/ConvertContext.h"

namespace engine {

class Component;
class Engine;
class SceneObject;

// A field or a property. `self` is the owner: the component (a Component*, passed as void*) for component members,
// the record for record fields, the engine (an Engine*) that static members act on.
struct FieldInfo {
    std::string name;
    bool isStatic = false;
    bool readOnly = false;
    std::function<nlohmann::json(const void* self)> get;
    // Converts the value and stores it; on failure nothing changes. With ctx.checking() it only converts, and `self`
    // may be null.
    std::function<bool(void* self, const nlohmann::json& value, const ConvertContext& ctx, ConvertError& error)> set;
};

// An operation call whose arguments are already converted. Answers false with a message when it cannot run (an
// argument's object is gone, the operation failed); `result` receives the return value when there is one.
using PreparedCall = std::function<bool(void* self, nlohmann::json* result, std::string* error)>;

struct OperationInfo {
    std::string name;
    bool isStatic = false;
    size_t arity = 0;
    bool returnsValue = false;
    // Converts the arguments (a JSON array) and calls at once. Conversion failures go to `convert`, failures of the
    // call itself to `error`.
    std::function<bool(void* self, const nlohmann::json& args, const ConvertContext& ctx, nlohmann::json* result,
                       std::string* error, ConvertError& convert)>
        call;
    // Converts the arguments (a JSON array) once. In checking mode the answer only says whether they convert.
    std::function<PreparedCall(const nlohmann::json& args, const ConvertContext& ctx, ConvertError& error)> prepare;
};

// What a bound call was made from: the operation, its arguments as written, and the object each reference among them
// named when the call was made. A copy of the objects the call belongs to (CorvelTools::ObjectCopier) makes the call
// again from it, with the references into the copied objects moved to their copies.
struct BoundCallSource {
    const OperationInfo* operation = nullptr;
    nlohmann::json args;
    std::vector<std::pair<std::string, Handle<SceneObject>>> objects;  // reference text, the object it named
};

// An operation call bound by a scene file: a button's click listener, an animation event.
struct BoundCall {
    Handle<Component> target;  // empty for a static operation
    bool isStatic = false;
    std::string label;         // "LevelController.AddCoins", for messages
    std::string event;         // the animation event's name; empty for other bindings
    PreparedCall call;
    // Set by the scene loader; a call made in code has none, and is copied with its arguments as they are.
    std::shared_ptr<const BoundCallSource> source;

    // Runs the call; false with a message when the target is gone or the call fails. A static call acts on `engine`
    // (the engine of whatever holds the binding).
    bool Run(Engine& engine, std::string* error) const;
};

// Where a component type takes bound calls ("onClick" on Button). `eventNamed` slots need an "event" name per call.
struct BindingSlot {
    std::string name;
    bool eventNamed = false;
    std::function<void(Component& owner, BoundCall call)> add;
    // The calls the owner holds in this slot, in the order added.
    std::function<const std::vector<BoundCall>&(const Component& owner)> calls;
};

}  // namespace engine
