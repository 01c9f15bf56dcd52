/*
 * Hands out copies of template objects and takes them back by deactivating them, so a copy counts
 * as free when its own active flag is off and its name equals the key. CreateObject scans the
 * engine's list in order, reuses the first free copy or has ObjectCopier make one, and appends
 * only new ones. Delayed removals end in the same deactivation, through an event entry that waits
 * on a predicate.
 */
#include "tools/pool/PoolManager.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "tools/events/DelayedPredicateCallEventEntry.h"
#include "tools/events/EventManagerTools.h"
#include "tools/pool/ObjectCopier.h"

namespace CorvelTools {

namespace {

bool Live(const engine::SceneObject* object) { return object && !object->IsDestroyed(); }

engine::Handle<engine::SceneObject> ObjectHandleOf(const engine::Handle<engine::Component>& obj) {
    engine::Component* component = obj.Get();
    if (!component || component->IsDestroyed())
        throw std::invalid_argument("PoolManager.Remove: the component is gone");
    return component->object().handle();
}

}  // namespace

std::string PoolManager::KeyOf(const engine::SceneObject& obj) {
    return obj.name() + " " + std::string(kObjectTypeName);
}

const std::vector<engine::Handle<engine::SceneObject>>& PoolManager::GameObjects(engine::Engine& engine) {
    return Static(engine).gameObjects;
}

engine::SceneObject& PoolManager::ObjectOf(const engine::Handle<engine::SceneObject>& obj) {
    engine::SceneObject* object = obj.Get();
    if (!Live(object)) throw std::invalid_argument("PoolManager: the scene object is gone");
    return *object;
}

engine::SceneObject& PoolManager::CreateObject(const engine::Handle<engine::SceneObject>& obj, engine::Vec3 position,
                                               engine::Vec3 rotation, engine::SceneObject* parent) {
    const engine::SceneObject& original = ObjectOf(obj);
    engine::Engine& engine = original.engine();
    Statics& statics = Static(engine);
    const std::string key = KeyOf(original);

    engine::SceneObject* free = nullptr;
    bool passedLost = false;
    for (const engine::Handle<engine::SceneObject>& entry : statics.gameObjects) {
        engine::SceneObject* copy = entry.Get();
        if (!Live(copy)) {
            passedLost = true;
            continue;
        }
        // Tests the copy's own flag, not the hierarchy's: a copy that is merely under an inactive
        // parent is still handed out and must not be reused.
        if (!copy->activeSelf() && copy->name() == key) {
            free = copy;
            break;
        }
    }
    if (passedLost) {
        // Drops every destroyed entry, including those beyond the point where the scan stopped.
        // The scan kept a plain object pointer, so shifting the handles does not disturb it.
        std::erase_if(statics.gameObjects, [](const auto& entry) { return !Live(entry.Get()); });
        engine.log().Error(std::string(kLostCopyError));
    }

    engine::SceneObject* copy = free;
    if (free) {
        free->SetParent(parent);
    } else {
        std::string why;
        copy = ObjectCopier::Copy(original, parent, &why);
        if (!copy) throw std::logic_error("PoolManager.Create: " + why);
        // The copy arrives with the template's name; renaming "Bullet" to "Bullet
        // engine::SceneObject" is what lets later scans match it.
        copy->SetName(key);
        statics.gameObjects.push_back(copy->handle());
    }
    // Under its parent now, so that the asked turn is the one it is drawn with, whatever the parent's.
    copy->position = position;
    copy->SetWorldRotation(rotation);
    // Activated last, so a reused copy already has its new parent, place and turn when it wakes.
    if (free) free->SetActive(true);
    // Subscribes once per engine, on the first successful create; later calls find the
    // subscription set.
    if (!statics.sceneLoaded)
        statics.sceneLoaded = engine.sceneLoaded.Add([&statics](int) { statics.gameObjects.clear(); });
    return *copy;
}

void PoolManager::Remove(const engine::Handle<engine::SceneObject>& obj) { ObjectOf(obj).SetActive(false); }

void PoolManager::Remove(const engine::Handle<engine::Component>& obj) { Remove(ObjectHandleOf(obj)); }

void PoolManager::Remove(const engine::Handle<engine::SceneObject>& obj, float delay) {
    if (delay <= 0) {
        Remove(obj);
        return;
    }
    RemoveLater(obj, delay);
}

void PoolManager::Remove(const engine::Handle<engine::Component>& obj, float delay) {
    if (delay <= 0) {
        Remove(obj);
        return;
    }
    // Resolved to the scene object now, so losing just the component during the delay does not
    // cancel the hand-back.
    RemoveLater(ObjectHandleOf(obj), delay);
}

void PoolManager::RemoveLater(engine::Handle<engine::SceneObject> obj, float delay) {
    engine::Engine& engine = ObjectOf(obj).engine();
    const double start = engine.clock().time;
    auto entry = std::make_shared<DelayedPredicateCallEventEntry>();
    // ObjectOf throws once the object is gone, and the scheduler drops the pending hand-back without a word.
    entry->waitUntil = [obj, start, delay, &engine] {
        // The comparison is strict: with start 10 and delay 2, a pass at exactly 12 still waits.
        return !ObjectOf(obj).activeSelf() || engine.clock().time > start + delay;
    };
    entry->methodToCall = [obj] { Remove(obj); };
    EventManagerTools::StartEvent(engine, std::move(entry));
}

}  // namespace CorvelTools
