/*
 * Copies a scene object tree in two passes that share one Pairs record. CopyTree makes the objects
 * and their components and notes each original beside its copy; CopyFields then carries the field
 * values over as JSON through the registry. The second pass needs the finished tree, because a
 * reference may point at an object that comes later in the walk. Install has to run first for an
 * engine, since Copy takes the registry from that engine's shared state.
 */
#include "tools/pool/ObjectCopier.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/ConvertContext.h"

namespace CorvelTools {

namespace {

// Kept in the engine's shared state and filled by Install; the pointer does not own the registry
// and is null until then.
struct InstalledCopier {
    const engine::Registry* registry = nullptr;
};

// The objects of the original and of the copy, in the same walk order, so that a reference can be carried over.
struct Pairs {
    std::vector<const engine::SceneObject*> originals;
    std::vector<engine::SceneObject*> copies;
};

// Records a parent before its children, so index 0 of both lists is the root of the copied tree.
// Destroyed components and children are passed over and get no counterpart.
engine::SceneObject& CopyTree(const engine::Registry& registry, const engine::SceneObject& original,
                              engine::SceneObject* parent, Pairs& pairs) {
    engine::Engine& engine = original.engine();
    engine::SceneObject& copy = engine.CreateObject(original.name(), parent);
    // Before its components come, so an inactive part of the copy runs none of their notifications.
    if (!original.activeSelf()) copy.SetActive(false);
    copy.position = original.position;
    copy.rotation = original.rotation;
    copy.scale = original.scale;
    pairs.originals.push_back(&original);
    pairs.copies.push_back(&copy);
    for (const auto& component : original.components()) {
        if (component->IsDestroyed()) continue;
        const engine::ComponentTypeInfo* type = registry.TypeOf(*component);
        std::shared_ptr<engine::Component> made = type ? registry.Create(*type) : nullptr;
        if (!made) {
            engine.log().Error("ObjectCopier: " + original.path() + ": a " + std::string(component->typeName()) +
                               " cannot be made through the registry, so the copy has none");
            continue;
        }
        engine::Component& added = copy.AddComponent(std::move(made), type->name);
        added.SetEnabled(component->enabled());
    }
    for (const auto& child : original.children())
        if (!child->IsDestroyed()) CopyTree(registry, *child, &copy, pairs);
    return copy;
}

// The fields of every component, once the whole tree is there to point into.
void CopyFields(const engine::Registry& registry, const Pairs& pairs) {
    // Turns a reference path into an object. With /Templates/Coin copied, a reference to its child
    // /Templates/Coin/Icon matches an original's path and gives the copy at the same index.
    const engine::ObjectResolver resolve = [&pairs](std::string_view ref, std::string* error) -> engine::SceneObject* {
        for (size_t i = 0; i < pairs.originals.size(); ++i)
            if (pairs.originals[i]->path() == ref) return pairs.copies[i];
        // Elsewhere: the same object as the original's, found from the scene roots.
        engine::Engine& engine = pairs.copies.front()->engine();
        engine::SceneObject* at = nullptr;
        std::string_view rest = ref;
        // For /Templates/Coin the first round takes Templates from the roots and leaves /Coin; the
        // second takes Coin from its children. A missed name ends the walk, so `at` is null in the
        // body in the first round alone. A path without a leading slash finds nothing.
        while (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
            const std::string_view name = rest.substr(0, rest.find('/'));
            rest.remove_prefix(name.size());
            engine::SceneObject* next = nullptr;
            if (at) {
                next = at->FindChild(name);
            } else {
                for (const auto& root : engine.roots())
                    if (root->name() == name && !root->IsDestroyed()) {
                        next = root.get();
                        break;
                    }
            }
            at = next;
            if (!at) break;
        }
        if (!at && error) *error = "no object " + std::string(ref);
        return at;
    };
    for (size_t i = 0; i < pairs.originals.size(); ++i) {
        const auto& from = pairs.originals[i]->components();
        const auto& to = pairs.copies[i]->components();
        // Counts the copy's components separately, because CopyTree leaves some out: of three
        // originals with the second unregistered, the copy holds two, so the third original pairs
        // with index 1.
        size_t next = 0;
        for (const auto& original : from) {
            if (original->IsDestroyed()) continue;
            const engine::ComponentTypeInfo* type = registry.TypeOf(*original);
            if (!type || next >= to.size()) continue;
            engine::Component& copy = *to[next++];
            // Climbs from the concrete type through its bases, so fields listed at a base level
            // are copied too.
            for (const engine::ComponentTypeInfo* level = type; level; level = level->base) {
                for (const engine::FieldInfo& field : level->fields.all()) {
                    if (field.readOnly || !field.get || !field.set) continue;
                    nlohmann::json value;
                    std::string why;
                    // Set is not tried when Get fails; either failure logs this one field and the
                    // loop goes on with the next.
                    if (!registry.Get(*original, field.name, &value, &why) ||
                        !registry.Set(copy, field.name, value, &resolve, &why))
                        pairs.copies[i]->engine().log().Error("ObjectCopier: " + pairs.originals[i]->path() + ": " +
                                                               std::string(type->name) + "." + field.name +
                                                               " is not copied: " + why);
                }
            }
        }
    }
}

}  // namespace

void ObjectCopier::Install(engine::Engine& engine, const engine::Registry& registry) {
    engine.Shared<InstalledCopier>().registry = &registry;
}

const engine::Registry* ObjectCopier::InstalledRegistry(const engine::Engine& engine) {
    const InstalledCopier* installed = engine.FindShared<InstalledCopier>();
    return installed ? installed->registry : nullptr;
}

engine::SceneObject* ObjectCopier::Copy(const engine::SceneObject& original, engine::SceneObject* parent,
                                        std::string* error) {
    engine::Engine& engine = original.engine();
    const engine::Registry* registry = InstalledRegistry(engine);
    // Checked before the batch opens and before anything is made, so this failure leaves the scene
    // as it was.
    if (!registry) {
        if (error) *error = "this engine has no object copier installed (CorvelTools::ObjectCopier::Install)";
        return nullptr;
    }
    // Notifications wait until every field is set, as when a scene is built.
    engine.BeginBatch();
    Pairs pairs;
    engine::SceneObject& copy = CopyTree(*registry, original, parent, pairs);
    CopyFields(*registry, pairs);
    engine.EndBatch();
    return &copy;
}

}  // namespace CorvelTools
