#pragma once
// Finds authored assets by name and kind in one list that the application fills in its scene, so that code can ask for
// "the T of the template named X", or for every T, without holding references of its own. An entry is a scene-object
// template, which answers with its component of the asked kind (or itself, for engine::SceneObject), or an audio
// clip, which answers for engine::AudioClip. Names are compared exactly (case-sensitive) with the entry's own name.
//
// Never made by code: the application places one in a scene loaded before the first lookup,
//   {"type": "ResourcesTools", "fields": {"resources": [{"object": "/Templates/Coin"}, {"clip": "click"}]}}
// and it then survives scene loads. A second one made after the first lookup destroys its own scene object.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace CorvelTools {

// One element of the list: a template or a clip (one of them; both empty is an empty slot, skipped by every lookup).
struct ResourceEntry {
    engine::Handle<engine::SceneObject> object;
    std::shared_ptr<const engine::AudioClip> clip;
};

class ResourcesTools : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ResourcesTools";
    static constexpr std::string_view kMissingError = "No ResourcesTools was setup in scene and it's being called.";

    // What a lookup of kind T answers with: the clip itself for clips, else a pointer.
    template <class T>
    using Loaded = std::conditional_t<std::is_same_v<T, engine::AudioClip>, std::shared_ptr<const engine::AudioClip>, T*>;

    std::vector<ResourceEntry> resources;  // in the order the scene gives

    // The stored component while it lives, else an active one found in the loaded scenes (then stored); else it logs
    // kMissingError and answers null. It never makes one.
    static ResourcesTools* Instance(engine::Engine& engine);

    // Every entry named `objectsName` (every entry when it is empty) that resolves to T, resolved, in list order.
    // Throws std::logic_error when there is no ResourcesTools (after Instance has logged it).
    template <class T>
    static std::vector<Loaded<T>> LoadAll(engine::Engine& engine, std::string_view objectsName) {
        ResourcesTools* tools = Instance(engine);
        if (!tools) throw std::logic_error("ResourcesTools.LoadAll: " + std::string(kMissingError));
        std::vector<Loaded<T>> out;
        for (const ResourceEntry& entry : tools->resources) {
            engine::SceneObject* object = LiveObject(entry);
            if (!object && !entry.clip) continue;
            if (!objectsName.empty() && NameOf(entry) != objectsName) continue;
            if (Loaded<T> found = Resolve<T>(object, entry)) out.push_back(std::move(found));
        }
        return out;
    }
    // The first of LoadAll; throws std::out_of_range when nothing matches.
    template <class T>
    static Loaded<T> Load(engine::Engine& engine, std::string_view objectName) {
        std::vector<Loaded<T>> all = LoadAll<T>(engine, objectName);
        if (all.empty())
            throw std::out_of_range("ResourcesTools.Load: nothing named \"" + std::string(objectName) +
                                    "\" of the asked kind");
        return std::move(all.front());
    }

protected:
    void OnCreated() override;

private:
    struct Statics {
        engine::Handle<ResourcesTools> instance;
    };

    static engine::SceneObject* LiveObject(const ResourceEntry& entry);
    static std::string_view NameOf(const ResourceEntry& entry);

    template <class T>
    static Loaded<T> Resolve(engine::SceneObject* object, const ResourceEntry& entry) {
        if constexpr (std::is_same_v<T, engine::AudioClip>) {
            return object ? nullptr : entry.clip;
        } else if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return object;
        } else {
            return object ? object->GetComponent<T>() : nullptr;
        }
    }
};

}  // namespace CorvelTools
