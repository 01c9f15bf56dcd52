#pragma once
// The properties of a scene object itself that `get` and `set` reach without a component: name, path, parent,
// activeSelf, activeInHierarchy, children, components, position, rotation, scale.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class SceneObject;
}

namespace app {

// False with one line in *error for an unknown property.
bool GetObjectProperty(const engine::SceneObject& object, std::string_view property, nlohmann::json* out,
                       std::string* error);
// Validates the value first; on failure nothing changes. Activation notifications run before it returns.
bool SetObjectProperty(engine::SceneObject& object, std::string_view property, const nlohmann::json& value,
                       std::string* error);

}  // namespace app
