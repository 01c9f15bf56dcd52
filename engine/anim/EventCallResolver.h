#pragma once
// How an animation event's direct call ({component, method, args}) reaches an operation: checked once when its
// controller loads, and prepared on the animator's own object when an animator takes the controller. The component
// registry provides the real one (RegistryEventCalls).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/reflect/Members.h"

namespace engine {

class SceneObject;

class EventCallResolver {
public:
    virtual ~EventCallResolver() = default;

    // Whether the component type exists, has the operation and the arguments convert; false with a message.
    virtual bool Check(std::string_view component, std::string_view method, const nlohmann::json& args,
                       std::string* error) const = 0;
    // The call on that object's component of the type; an empty call (no `call` function) and a message when the
    // object has no such component or the arguments do not convert.
    virtual BoundCall Prepare(SceneObject& object, std::string_view component, std::string_view method,
                              const nlohmann::json& args, std::string* error) const = 0;
};

}  // namespace engine
