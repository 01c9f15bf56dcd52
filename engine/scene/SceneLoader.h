#pragma once
// Scene files: JSON descriptions of objects and their components, checked in full before anything is built.
//
//   {"objects": [
//     {"name": "Game", "active": true, "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [
//        {"type": "Canvas"},
//        {"type": "LevelController", "enabled": true,
//         "fields": {"coins": 3, "panel": "/Game/Panel", "hintButton": "/Game/Panel/Hint"}},
//        {"type": "Button", "bindings": {"onClick": [
//          {"target": "/Game", "component": "LevelController", "method": "AddCoins", "args": [5]}]}}],
//      "children": [ ... objects ... ]}]}
//
// Only "name" is required of an object and "type" of a component. Reference fields and object arguments name objects
// by path from a scene root ("/Game/Panel"; a string or {"ref": path}); the object is one of this file or a live one
// kept across scene loads, and where a component type is wanted the object must carry one. A binding without
// "target" calls a static operation. Bindings of event-named slots (animation events) also carry "event".
//
// Any unknown key, type, field, operation, slot, bad value or missing reference fails the whole load with one line:
//   assets/scenes/game.json: objects[0].children[3].components[1]: unknown field "coinz" of LevelController
// and builds nothing. A checked scene is built inside Engine::BeginBatch/EndBatch, so every field is set before the
// creation notifications run.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class Registry;

class SceneLoader {
public:
    // Builds the checked scene's objects into an engine.
    using BuildStep = std::function<void(Engine&)>;

    // The registry must outlive the loader and every step it makes.
    explicit SceneLoader(const Registry& registry) : registry_(&registry) {}

    // Reads and checks a file; `label` names it in messages ("assets/scenes/game.json"). `live`, when given, is the
    // engine whose objects kept across loads may be referenced. An empty step and one line in *error on failure.
    BuildStep Prepare(const std::filesystem::path& file, std::string_view label, const Engine* live,
                      std::string* error) const;
    BuildStep PrepareText(std::string_view text, std::string_view label, const Engine* live, std::string* error) const;
    BuildStep PrepareJson(const nlohmann::json& scene, std::string_view label, const Engine* live,
                          std::string* error) const;

    // Checks and builds at once, adding to the engine's current scene.
    bool Load(Engine& engine, const std::filesystem::path& file, std::string_view label, std::string* error) const;

    // Larger files are refused before parsing.
    static constexpr size_t kMaxFileBytes = 8 << 20;

private:
    BuildStep PrepareOwned(nlohmann::json scene, std::string_view label, const Engine* live, std::string* error) const;

    const Registry* registry_;
};

}  // namespace engine
