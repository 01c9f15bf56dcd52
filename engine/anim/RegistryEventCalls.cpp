/*
 * Connects an animation event's component and method names to a registered operation. Check runs
 * the argument conversion with no object at hand, only to learn whether it works; Prepare repeats
 * the lookup and conversion for a given object and returns a call bound to its component. Both go
 * through Operation and ConvertMessage, so the same mistake reads the same at either stage.
 */
#include "engine/anim/RegistryEventCalls.h"

#include "engine/core/SceneObject.h"
#include "engine/json/JsonDescribe.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

std::string Label(std::string_view component, std::string_view method) {
    return std::string(component) + "." + std::string(method);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string ConvertMessage(std::string_view component, std::string_view method, const ConvertError& e) {
    std::string out = Label(component, method) + ": ";
    if (!e.where.empty()) out += e.where + ": ";
    return out + e.message;
}

}  // namespace

const OperationInfo* RegistryEventCalls::Operation(std::string_view component, std::string_view method,
                                                   std::string* error) const {
    const ComponentTypeInfo* type = registry_->Find(component);
    if (!type) {
        SetError(error, "unknown component type " + QuoteText(component));
        return nullptr;
    }
    const OperationInfo* op = type->FindOperation(method);
    if (!op) SetError(error, std::string(component) + " has no operation " + QuoteText(method));
    return op;
}

bool RegistryEventCalls::Check(std::string_view component, std::string_view method, const nlohmann::json& args,
                               std::string* error) const {
    const OperationInfo* op = Operation(component, method, error);
    if (!op) return false;
    // Fails the conversion of an argument that is an object reference, with a message saying why.
    // The context holds only this checker's address, so it must live until prepare returns.
    const ReferenceChecker refuse = [](std::string_view, std::string_view, std::string* message) {
        if (message) *message = "animation events cannot pass object references";
        return false;
    };
    ConvertContext ctx;
    ctx.check = &refuse;
    ConvertError convert;
    // The prepared call is dropped here; only whether it is empty matters.
    if (op->prepare(args, ctx, convert)) return true;
    SetError(error, ConvertMessage(component, method, convert));
    return false;
}

BoundCall RegistryEventCalls::Prepare(SceneObject& object, std::string_view component, std::string_view method,
                                      const nlohmann::json& args, std::string* error) const {
    BoundCall bound;
    const OperationInfo* op = Operation(component, method, error);
    if (!op) return bound;
    // Dereferencing the result of Find relies on Operation having just found the same type name,
    // so this must stay after the null check on op.
    Component* target = registry_->ComponentOf(object, *registry_->Find(component));
    if (!target) {
        SetError(error, object.path() + " has no " + std::string(component) + " for " + Label(component, method));
        return bound;
    }
    ConvertContext ctx;
    ConvertError convert;
    PreparedCall call = op->prepare(args, ctx, convert);
    if (!call) {
        SetError(error, ConvertMessage(component, method, convert));
        return bound;
    }
    // The result is filled in only once the component is found and the arguments are converted.
    // Each earlier return therefore hands back a call with no function, which is how a caller
    // recognises failure.
    bound.target = target->handle();
    bound.label = Label(component, method);
    bound.call = std::move(call);
    return bound;
}

}  // namespace engine
