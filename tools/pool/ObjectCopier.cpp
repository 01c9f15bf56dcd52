/*
 * Copies a scene object with its whole subtree inside one engine, using the component registry
 * that was installed for that engine. The work takes three passes that share one table of
 * original-to-copy pairs: the tree and its bare components are made first, then field values are
 * carried over, then bound calls. The order matters, because a field or call may point at a part
 * of the tree that comes later in the walk, so the table has to be complete before anything is
 * looked up in it. A part that cannot be copied is logged and skipped, and the rest goes on.
 */
#include "tools/pool/ObjectCopier.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/ConvertContext.h"
#include "engine/reflect/Members.h"

namespace CorvelTools {

namespace {

// One per engine, held in the engine's shared storage. The registry is borrowed, and null here
// means that nothing has been installed.
struct InstalledCopier {
    const engine::Registry* registry = nullptr;
};

// The objects and components of the original and of the copy, paired, so that references can be carried over.
struct Pairs {
    // The type is kept beside the pair so that the field and binding passes can walk its base
    // chain without asking the registry again.
    struct Made {
        const engine::Component* original;
        engine::Component* copy;
        const engine::ComponentTypeInfo* type;
    };

    // In the walk order.
    std::vector<const engine::SceneObject*> originals;
    // Runs parallel to originals: the copy of originals[i] is copies[i], which the path lookup in
    // CopyFields relies on. Entry 0 is the root of the copy.
    std::vector<engine::SceneObject*> copies;
    // Holds just the components that could be made, so the later passes never meet one without a
    // counterpart.
    std::vector<Made> components;
    std::unordered_map<const engine::SceneObject*, engine::SceneObject*> objectCopies;
    std::unordered_map<const engine::Component*, engine::Component*> componentCopies;

    void Add(const engine::SceneObject& original, engine::SceneObject& copy) {
        originals.push_back(&original);
        copies.push_back(&copy);
        objectCopies.emplace(&original, &copy);
    }
    void Add(const engine::Component& original, engine::Component& copy, const engine::ComponentTypeInfo& type) {
        components.push_back({&original, &copy, &type});
        componentCopies.emplace(&original, &copy);
    }
    // Null for what lies outside the original, or was left out of the copy.
    engine::SceneObject* CopyOf(const engine::SceneObject& original) const {
        auto it = objectCopies.find(&original);
        return it == objectCopies.end() ? nullptr : it->second;
    }
    engine::Component* CopyOf(const engine::Component& original) const {
        auto it = componentCopies.find(&original);
        return it == componentCopies.end() ? nullptr : it->second;
    }
};

// Works depth first, parent before children: each copy exists before its children are created
// under it, and siblings keep their order. Fields are left as the registry made them.
engine::SceneObject& CopyTree(const engine::Registry& registry, const engine::SceneObject& original,
                              engine::SceneObject* parent, Pairs& pairs) {
    engine::Engine& engine = original.engine();
    engine::SceneObject& copy = engine.CreateObject(original.name(), parent);
    // Before its components come, so an inactive part of the copy runs none of their notifications.
    if (!original.activeSelf()) copy.SetActive(false);
    copy.position = original.position;
    copy.rotation = original.rotation;
    copy.scale = original.scale;
    pairs.Add(original, copy);
    for (const auto& component : original.components()) {
        if (component->IsDestroyed()) continue;
        // A type the registry does not know gives null and is handled like one it fails to create:
        // the component is logged and left out, while its object and siblings are still copied.
        const engine::ComponentTypeInfo* type = registry.TypeOf(*component);
        std::shared_ptr<engine::Component> made = type ? registry.Create(*type) : nullptr;
        if (!made) {
            engine.log().Error("ObjectCopier: " + original.path() + ": a " + std::string(component->typeName()) +
                               " cannot be made through the registry, so the copy has none");
            continue;
        }
        engine::Component& added = copy.AddComponent(std::move(made), type->name);
        added.SetEnabled(component->enabled());
        pairs.Add(*component, added, *type);
    }
    for (const auto& child : original.children())
        if (!child->IsDestroyed()) CopyTree(registry, *child, &copy, pairs);
    return copy;
}

// The fields of every component, once the whole tree is there to point into.
void CopyFields(const engine::Registry& registry, const Pairs& pairs) {
    // Turns the path text of a reference into an object for the copy. Paths inside the original
    // are tried first, so a reference from one part of the tree to another lands in the copy and
    // not back in the original. If several originals share a path, the first in walk order wins.
    const engine::ObjectResolver resolve = [&pairs](std::string_view ref, std::string* error) -> engine::SceneObject* {
        for (size_t i = 0; i < pairs.originals.size(); ++i)
            if (pairs.originals[i]->path() == ref) return pairs.copies[i];
        // Elsewhere: the same object as the original's, found from the scene roots.
        engine::Engine& engine = pairs.copies.front()->engine();
        engine::SceneObject* at = nullptr;
        std::string_view rest = ref;
        // Takes one name per round. For "/Hud/Bar" the first round cuts out "Hud" and searches the
        // roots, leaving "/Bar"; the second looks for "Bar" among the children of Hud, and the
        // empty rest ends the loop.
        while (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
            const std::string_view name = rest.substr(0, rest.find('/'));
            rest.remove_prefix(name.size());
            engine::SceneObject* next = nullptr;
            // Null in the first round alone, since a name that is not found leaves the loop below.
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
        // Also reached by an empty reference or one without a leading slash, for which the loop
        // never runs.
        if (!at && error) *error = "no object " + std::string(ref);
        return at;
    };
    for (const Pairs::Made& made : pairs.components) {
        // Each level lists its own fields, so the walk goes from the component's own type up
        // through its bases to reach inherited ones.
        for (const engine::ComponentTypeInfo* level = made.type; level; level = level->base) {
            for (const engine::FieldInfo& field : level->fields.all()) {
                if (field.readOnly || !field.get || !field.set) continue;
                nlohmann::json value;
                std::string why;
                // The value travels as JSON, which turns an object reference into text that the
                // resolver can redirect. If reading fails, nothing is written; either failure
                // costs this one field.
                if (!registry.Get(*made.original, field.name, &value, &why) ||
                    !registry.Set(*made.copy, field.name, value, &resolve, &why))
                    made.copy->engine().log().Error("ObjectCopier: " + made.original->object().path() + ": " +
                                                    std::string(made.type->name) + "." + field.name +
                                                    " is not copied: " + why);
            }
        }
    }
}

// The call as the copy makes it: a target inside the original becomes its counterpart in the copy, one elsewhere
// stays, and so do the objects the arguments name. Nothing, with the reason in *why, when the copy cannot make it.
std::optional<engine::BoundCall> Carry(const engine::BoundCall& call, const Pairs& pairs, std::string* why) {
    engine::BoundCall out = call;
    if (!call.isStatic) {
        const engine::Component* target = call.target.Get();
        if (!target || target->IsDestroyed()) {
            *why = "its target is gone";
            return std::nullopt;
        }
        // Asks about the object before the component: a target whose object was copied but whose
        // component was left out must fail here, or the copy would quietly call into the original.
        if (pairs.CopyOf(target->object())) {
            engine::Component* counterpart = pairs.CopyOf(*target);
            if (!counterpart) {
                *why = "the copy has no " + std::string(target->typeName()) + " of " + target->object().path() +
                       " to call";
                return std::nullopt;
            }
            out.target = counterpart->handle();
        }
    }
    // Without a source there are no recorded arguments to redirect, so the new target is all that
    // changes.
    if (!call.source) return out;

    // A separate record, because the loop below rewrites its object handles and the original's
    // call must keep its own.
    auto source = std::make_shared<engine::BoundCallSource>(*call.source);
    bool moved = false;
    for (auto& [text, object] : source->objects) {
        const engine::SceneObject* named = object.Get();
        if (!named || named->IsDestroyed()) continue;  // making the call again says so
        if (engine::SceneObject* copy = pairs.CopyOf(*named)) {
            // Just the handle changes; the text stays, so the arguments still find the object
            // under the path they were written with.
            object = copy->handle();
            moved = true;
        }
    }
    out.source = source;
    // A call naming nothing of the original's is the original's call as it is.
    if (!moved) return out;
    // Looks in the call's own list and not in the scene, where the same path would lead back to
    // the original's object.
    const engine::ObjectResolver named = [&source](std::string_view ref, std::string* error) -> engine::SceneObject* {
        for (const auto& [text, object] : source->objects) {
            if (text != ref) continue;
            engine::SceneObject* live = object.Get();
            if (live && !live->IsDestroyed()) return live;
            break;
        }
        *error = "the object " + std::string(ref) + " it passes is gone";
        return nullptr;
    };
    engine::ConvertContext ctx;
    ctx.resolve = &named;
    engine::ConvertError e;
    // The callable taken over from the original was prepared with the original's objects, so it is
    // prepared again from the recorded arguments, now resolving to the copies.
    out.call = source->operation->prepare(source->args, ctx, e);
    if (!out.call) {
        *why = (e.where.empty() ? "" : e.where + ": ") + e.message;
        return std::nullopt;
    }
    return out;
}

// The calls bound to each component's binding slots (a button's clicks, an animator's events).
void CopyBindings(const engine::SceneObject& original, const Pairs& pairs) {
    engine::Log& log = original.engine().log();
    for (const Pairs::Made& made : pairs.components) {
        for (const engine::ComponentTypeInfo* level = made.type; level; level = level->base) {
            for (const engine::BindingSlot& slot : level->bindings.all()) {
                // Reads from the original and adds to the copy, so calls keep their order within a
                // slot; one that cannot be carried is logged and leaves no gap.
                for (const engine::BoundCall& call : slot.calls(*made.original)) {
                    std::string why;
                    if (std::optional<engine::BoundCall> carried = Carry(call, pairs, &why)) {
                        slot.add(*made.copy, std::move(*carried));
                        continue;
                    }
                    log.Error("ObjectCopier: copy of " + original.path() + ": " + made.original->object().path() +
                              ": " + std::string(made.type->name) + "." + slot.name + " " + call.label +
                              (call.event.empty() ? "" : " (event \"" + call.event + "\")") +
                              " is not carried over: " + why);
                }
            }
        }
    }
}

}  // namespace

// Keeps the address, not a copy, so the registry must outlive every later Copy in this engine.
// Installing again replaces the earlier one.
void ObjectCopier::Install(engine::Engine& engine, const engine::Registry& registry) {
    engine.Shared<InstalledCopier>().registry = &registry;
}

const engine::Registry* ObjectCopier::InstalledRegistry(const engine::Engine& engine) {
    const InstalledCopier* installed = engine.FindShared<InstalledCopier>();
    return installed ? installed->registry : nullptr;
}

// Returns null, with the reason in *error if given, just when no registry is installed. Parts left
// out of the copy are reported in the log alone, so a non-null result may be incomplete.
engine::SceneObject* ObjectCopier::Copy(const engine::SceneObject& original, engine::SceneObject* parent,
                                        std::string* error) {
    engine::Engine& engine = original.engine();
    const engine::Registry* registry = InstalledRegistry(engine);
    if (!registry) {
        if (error) *error = "this engine has no object copier installed (CorvelTools::ObjectCopier::Install)";
        return nullptr;
    }
    // Notifications wait until every field and binding is set, as when a scene is built.
    engine.BeginBatch();
    Pairs pairs;
    engine::SceneObject& copy = CopyTree(*registry, original, parent, pairs);
    CopyFields(*registry, pairs);
    CopyBindings(original, pairs);
    engine.EndBatch();
    return &copy;
}

}  // namespace CorvelTools
