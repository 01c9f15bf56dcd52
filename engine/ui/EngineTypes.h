#pragma once
// Registers the engine's own component types (the UI widgets) with their fields and operations.
namespace engine {

class Registry;

void RegisterEngineTypes(Registry& registry);

}  // namespace engine
