#pragma once
// Registers the Animator and its controllers (an asset kind named by file, found in the library) with the component
// registry. The library must outlive the registry's use.
namespace engine {

class Registry;
class AnimatorControllerLibrary;

void RegisterAnimTypes(Registry& registry, AnimatorControllerLibrary& controllers);

}  // namespace engine
