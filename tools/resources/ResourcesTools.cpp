/*
 * Keeps track of the one component per engine that lookups go through. Instance returns the stored
 * handle's target, or searches the engine and stores what it finds; OnCreated stores nothing
 * itself and compares against that handle to spot a duplicate.
 */
#include "tools/resources/ResourcesTools.h"

namespace CorvelTools {

ResourcesTools* ResourcesTools::Instance(engine::Engine& engine) {
    engine::Handle<ResourcesTools>& instance = engine.Shared<Statics>().instance;
    if (ResourcesTools* live = instance.Get(); live && !live->IsDestroyed()) return live;
    if (ResourcesTools* found = engine.FindComponent<ResourcesTools>()) {
        instance = found->handleAs<ResourcesTools>();
        return found;
    }
    engine.log().Error(std::string(kMissingError));
    return nullptr;
}

void ResourcesTools::OnCreated() {
    object().SetParent(nullptr);
    const ResourcesTools* stored = engine().Shared<Statics>().instance.Get();
    if (stored && stored != this && !stored->IsDestroyed())
        engine().Destroy(object());  // a duplicate
    else
        object().KeepAcrossSceneLoads();
}

engine::SceneObject* ResourcesTools::LiveObject(const ResourceEntry& entry) {
    engine::SceneObject* object = entry.object.Get();
    return object && !object->IsDestroyed() ? object : nullptr;
}

// A live template's name wins over the clip's; an entry with neither gives an empty name.
std::string_view ResourcesTools::NameOf(const ResourceEntry& entry) {
    if (const engine::SceneObject* object = LiveObject(entry)) return object->name();
    return entry.clip ? std::string_view(entry.clip->name) : std::string_view();
}

}  // namespace CorvelTools
