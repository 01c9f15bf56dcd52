#pragma once
// What converting a JSON value into a typed member needs beyond the value: a way to find the objects that reference
// texts name, and where a conversion failed.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// Finds the object a reference text names (the driver's REF texts, a scene file's object paths); null and a message
// when there is none.
using ObjectResolver = std::function<SceneObject*(std::string_view ref, std::string* error)>;

// Before anything is built, checks that a reference text will name an object and, when `componentType` is not empty,
// that the object will carry a component of that registered type (or of one derived from it).
using ReferenceChecker = std::function<bool(std::string_view ref, std::string_view componentType, std::string* error)>;

struct ConvertContext {
    const ObjectResolver* resolve = nullptr;  // null: references cannot be set here
    const ReferenceChecker* check = nullptr;  // set: only validate; values are converted but never stored
    bool checking() const { return check != nullptr; }
};

// Why a conversion failed. `where` grows on the way out of nested values ("[3]", ".color"), so the final message
// reads "LevelController.keys[3]: expected integer, got string".
struct ConvertError {
    std::string where;
    std::string message;

    bool Fail(std::string text) {
        message = std::move(text);
        return false;
    }
};

}  // namespace engine
