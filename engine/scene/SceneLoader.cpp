/*
 * Turns a JSON scene into objects of an engine in three passes that share one SceneDesc. Reader
 * checks the structure and records it as a tree of descriptions, Checker tries the field values,
 * arguments and references against that finished tree, and Builder creates the objects and then
 * fills them. The first two passes run while a scene is prepared and stop at the first problem,
 * which gives an empty build step and a message. Builder runs only when the returned step is
 * called. The descriptions point into the JSON kept beside them and into the registry's type
 * information, so the step shares ownership of the SceneDesc, while the registry must outlive the
 * step.
 */
#include "engine/scene/SceneLoader.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/BoundedFile.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/JsonFields.h"
#include "engine/json/ParseJson.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

// --- the checked description of a scene ---------------------------------------------------------------------------

struct FieldValue {
    // Both pointers are borrowed: the field from the component type's description, the value from
    // SceneDesc::source.
    const FieldInfo* field;
    const nlohmann::json* value;
};

// One call to attach to a binding slot. After a successful ReadBinding, slot, type, operation and
// args are all set; only target and event may be empty.
struct BindingDesc {
    std::string where;
    const BindingSlot* slot = nullptr;
    std::string target;  // empty: a static operation
    const ComponentTypeInfo* type = nullptr;
    const OperationInfo* operation = nullptr;
    // Either the array in the file or kNoArguments, so users need no null check.
    const nlohmann::json* args = nullptr;
    std::string event;
};

// The fields hold only what the file names; a field that is left out is never set and keeps what
// the component's factory gave it.
struct ComponentDesc {
    std::string where;
    const ComponentTypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
    std::vector<BindingDesc> bindings;
};

// The place in the file (where) serves messages, the path serves references: the first object
// under a root "hud" may have where "objects[0].children[0]" and path "/hud/score".
struct ObjectDesc {
    std::string where;
    std::string name;
    std::string path;
    bool active = true;
    Vec3 position, rotation, scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

// Must stay at one address once it is read: byPath points into roots and the descriptions point
// into source, so a copy would still refer to the first one's contents.
struct SceneDesc {
    nlohmann::json source;  // the values the description points into
    std::vector<ObjectDesc> roots;
    std::unordered_map<std::string, const ObjectDesc*> byPath;  // the first object of each path
};

// Lives as long as the program, so that a binding without "args" can point here as others point
// into the file.
const nlohmann::json kNoArguments = nlohmann::json::array();

// --- the shape of each entry ---------------------------------------------------------------------------------------

using Type = JsonType;

constexpr JsonField kSceneFields[] = {{.name = "objects", .type = Type::Array, .required = true}};

// The transform entries name no type because ReadVec3 decides what it accepts and gives its own
// message.
constexpr JsonField kObjectFields[] = {
    {.name = "name", .type = Type::String, .required = true, .nonEmpty = true},
    {.name = "active", .type = Type::Boolean},
    {.name = "position"},
    {.name = "rotation"},
    {.name = "scale"},
    {.name = "components", .type = Type::Array},
    {.name = "children", .type = Type::Array},
};

// "bindings" is only known to be an object here; ReadComponent checks that each value in it is an
// array.
constexpr JsonField kComponentFields[] = {
    {.name = "type", .type = Type::String, .required = true, .expected = "a component type name"},
    {.name = "enabled", .type = Type::Boolean},
    {.name = "fields", .type = Type::Object, .expected = "an object of field values by name"},
    {.name = "bindings", .type = Type::Object, .expected = "an object of call lists by name"},
};

// "event" is optional at this level because the slot decides whether it is needed or forbidden.
// "target" may be left out but not be empty, since an empty target later stands for a static
// operation.
constexpr JsonField kBindingFields[] = {
    {.name = "target", .type = Type::String, .nonEmpty = true, .expected = "an object path"},
    {.name = "component", .type = Type::String, .required = true, .expected = "a component type name"},
    {.name = "method", .type = Type::String, .required = true, .expected = "an operation name"},
    {.name = "args", .type = Type::Array},
    {.name = "event", .type = Type::String, .nonEmpty = true, .expected = "the name of the event that makes the call"},
};

// A walk over a kept-across-loads root by path, for references to objects that outlive scene loads.
SceneObject* FindKept(const Engine* live, std::string_view path) {
    // Without an engine nothing is found. A path needs a leading slash and at least one more
    // character, so "/" alone names no object.
    if (!live || path.size() < 2 || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    SceneObject* at = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        SceneObject* next = nullptr;
        if (!at) {
            // Only a root has to be marked as kept; below it any child that is not destroyed will
            // do. The first match by name is taken at each level, without going back to try
            // another of the same name.
            for (const auto& root : live->roots())
                if (root->keptAcrossSceneLoads() && !root->IsDestroyed() && root->name() == name) {
                    next = root.get();
                    break;
                }
        } else {
            for (const auto& child : at->children())
                if (!child->IsDestroyed() && child->name() == name) {
                    next = child.get();
                    break;
                }
        }
        if (!next) return nullptr;
        at = next;
        // For "/hud/score" the first round looks up "hud" and leaves "score"; the second finds no
        // slash, leaves an empty path and so ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// --- reading the file's structure ---------------------------------------------------------------------------------

class Reader {
public:
    Reader(const Registry& registry, SceneDesc& scene) : registry_(registry), scene_(scene) {}

    bool Scene(const nlohmann::json& root) {
        if (!root.is_object()) return Fail("", "a scene is an object with \"objects\"");
        if (!Shape(root, kSceneFields, "")) return false;
        // Shape has made sure that "objects" is there, which indexing a const JSON value requires.
        // The empty parent path makes a root named "hud" come out as "/hud".
        return Objects(root["objects"], "objects", "", scene_.roots);
    }

    const std::string& error() const { return error_; }

private:
    // Returns false so that a caller can report and leave in one statement. An empty place, used
    // for the scene as a whole, puts no prefix before the message.
    bool Fail(const std::string& where, std::string message) {
        error_ = where.empty() ? std::move(message) : where + ": " + message;
        return false;
    }

    // CheckJsonFields answers with an empty string when the entry fits, so Fail runs only when
    // there is a problem to report.
    bool Shape(const nlohmann::json& in, std::span<const JsonField> fields, const std::string& where) {
        std::string problem = CheckJsonFields(in, fields);
        return problem.empty() || Fail(where, std::move(problem));
    }

    bool Objects(const nlohmann::json& list, const std::string& where, const std::string& parentPath,
                 std::vector<ObjectDesc>& out) {
        // Needed for correctness, not just speed: Object stores the address of each element in
        // byPath, and growing the vector later would move the elements away from those addresses.
        out.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // The element is placed first and filled where it lies, so the address that Object
            // records is its final one.
            out.emplace_back();
            if (!Object(list[i], where + "[" + std::to_string(i) + "]", parentPath, out.back())) return false;
        }
        return true;
    }

    // Reads one object and, through Objects, everything below it. The path must be complete before
    // the children are read, because theirs are built on it.
    bool Object(const nlohmann::json& in, std::string where, const std::string& parentPath, ObjectDesc& out) {
        if (!in.is_object()) return Fail(where, "an object entry must be a JSON object");
        if (!Shape(in, kObjectFields, where)) return false;
        out.name = in["name"].get<std::string>();
        // A slash separates the names in a path, so one inside a name would make "/a/b" mean two
        // different objects.
        if (out.name.find('/') != std::string::npos) return Fail(where, "the name " + QuoteText(out.name) + " contains '/'");
        out.path = parentPath + "/" + out.name;
        out.where = where;
        // emplace leaves an existing entry alone, so of several objects with the same path the
        // first in the file is the one references mean. Builder visits objects in the same order,
        // parent before children, and therefore picks the same one.
        scene_.byPath.emplace(out.path, &out);

        if (auto active = in.find("active"); active != in.end()) out.active = active->get<bool>();
        struct Transform {
            const char* key;
            Vec3 ObjectDesc::*member;
        };
        static constexpr Transform kTransform[] = {
            {"position", &ObjectDesc::position}, {"rotation", &ObjectDesc::rotation}, {"scale", &ObjectDesc::scale}};
        for (const Transform& t : kTransform) {
            auto value = in.find(t.key);
            // A missing entry leaves the description's default, which for scale is 1, 1, 1.
            if (value == in.end()) continue;
            ConvertError e;
            if (!ReadVec3(*value, out.*t.member, e)) return Fail(where, "\"" + std::string(t.key) + "\": " + e.message);
        }
        if (auto components = in.find("components"); components != in.end()) {
            out.components.reserve(components->size());
            for (size_t i = 0; i < components->size(); ++i) {
                out.components.emplace_back();
                if (!ReadComponent((*components)[i], where + ".components[" + std::to_string(i) + "]", out.components.back()))
                    return false;
            }
        }
        if (auto children = in.find("children"); children != in.end()) {
            if (!Objects(*children, where + ".children", out.path, out.children)) return false;
        }
        return true;
    }

    // Looks up everything by name once, so the later passes work with pointers to the type, its
    // fields and its binding slots. Values are not converted yet.
    bool ReadComponent(const nlohmann::json& in, std::string where, ComponentDesc& out) {
        out.where = where;
        if (!in.is_object()) return Fail(where, "a component entry must be a JSON object");
        if (!Shape(in, kComponentFields, where)) return false;
        const std::string& typeName = in["type"].get_ref<const std::string&>();
        out.type = registry_.Find(typeName);
        if (!out.type) return Fail(where, "unknown component type " + QuoteText(typeName));
        // A type without a factory can still be named as the component of a binding or a
        // reference, but no instance can be created from a scene.
        if (!out.type->factory) return Fail(where, "component type " + typeName + " cannot be made (it is abstract)");
        if (auto enabled = in.find("enabled"); enabled != in.end()) out.enabled = enabled->get<bool>();
        if (auto fields = in.find("fields"); fields != in.end()) {
            for (const auto& [key, value] : fields->items()) {
                const FieldInfo* field = out.type->FindField(key);
                if (!field) return Fail(where, "unknown field " + QuoteText(key) + " of " + typeName);
                if (field->readOnly) return Fail(where, "field " + QuoteText(key) + " of " + typeName + " is read-only");
                // The loop variable refers to the element inside the source, not to a copy, so its
                // address holds as long as the SceneDesc does.
                out.fields.push_back({field, &value});
            }
        }
        if (auto bindings = in.find("bindings"); bindings != in.end()) {
            for (const auto& [key, list] : bindings->items()) {
                const BindingSlot* slot = out.type->FindBinding(key);
                if (!slot) return Fail(where, "unknown binding " + QuoteText(key) + " of " + typeName);
                if (!list.is_array()) return Fail(where + ".bindings." + key, "a binding list must be an array");
                for (size_t i = 0; i < list.size(); ++i) {
                    out.bindings.emplace_back();
                    if (!ReadBinding(list[i], where + ".bindings." + key + "[" + std::to_string(i) + "]", *slot,
                                 out.bindings.back()))
                        return false;
                }
            }
        }
        return true;
    }

    // Whether "target" is present decides where the method is looked up: among the operations on
    // an instance or among the static ones. When the name exists only on the other side, the
    // message says so.
    bool ReadBinding(const nlohmann::json& in, std::string where, const BindingSlot& slot, BindingDesc& out) {
        out.where = where;
        out.slot = &slot;
        if (!in.is_object()) return Fail(where, "a binding is an object {target, component, method, args}");
        if (!Shape(in, kBindingFields, where)) return false;
        const std::string& typeName = in["component"].get_ref<const std::string&>();
        const std::string& methodName = in["method"].get_ref<const std::string&>();
        out.type = registry_.Find(typeName);
        if (!out.type) return Fail(where, "unknown component type " + QuoteText(typeName));
        if (auto target = in.find("target"); target != in.end()) {
            // The path is only noted here. It may name an object further down the file, so Checker
            // looks it up once the whole tree is read.
            out.target = target->get<std::string>();
            out.operation = out.type->FindOperation(methodName);
            if (!out.operation)
                return Fail(where, typeName + " has no operation " + QuoteText(methodName) +
                                       (out.type->FindStaticOperation(methodName) ? " (it is static: leave out \"target\")" : ""));
        } else {
            out.operation = out.type->FindStaticOperation(methodName);
            if (!out.operation)
                return Fail(where, typeName + " has no static operation " + QuoteText(methodName) +
                                       (out.type->FindOperation(methodName) ? " (it needs a \"target\")" : ""));
        }
        out.args = &kNoArguments;
        if (auto args = in.find("args"); args != in.end()) out.args = &*args;
        auto event = in.find("event");
        // A slot for named events needs "event", and any other slot rejects it, so a misplaced
        // name is reported and not silently ignored.
        if (slot.eventNamed) {
            if (event == in.end())
                return Fail(where, MissingFieldProblem("event") + ": an event binding names the event that makes the call");
            out.event = event->get<std::string>();
        } else if (event != in.end()) {
            return Fail(where, "\"event\" is only for event bindings, and " + slot.name + " is not one");
        }
        return true;
    }

    const Registry& registry_;
    SceneDesc& scene_;
    std::string error_;
};

// --- checking values and references --------------------------------------------------------------------------------

class Checker {
public:
    // The context points at check_, which captures this, so a Checker must not be copied or moved.
    // With a null engine only the scene's own objects can be referenced.
    Checker(const Registry& registry, const SceneDesc& scene, const Engine* live)
        : registry_(registry), scene_(scene), live_(live) {
        check_ = [this](std::string_view ref, std::string_view componentType, std::string* error) {
            return CheckReference(ref, componentType, error);
        };
        ctx_.check = &check_;
    }

    bool Objects(const std::vector<ObjectDesc>& objects) {
        for (const ObjectDesc& o : objects) {
            for (const ComponentDesc& c : o.components)
                if (!CheckComponent(c)) return false;
            if (!Objects(o.children)) return false;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool CheckComponent(const ComponentDesc& c) {
        for (const FieldValue& f : c.fields) {
            ConvertError e;
            // No component exists yet: the setter gets a null object and a context that checks
            // references without resolving them, and its result tells whether the value would
            // convert.
            if (!f.field->set(nullptr, *f.value, ctx_, e)) {
                // Reads like "objects[2].components[0]: Type.field: reason"; the converter's own
                // place within the value, if it gives one, follows the field name directly.
                error_ = c.where + ": " + std::string(c.type->name) + "." + f.field->name + e.where + ": " + e.message;
                return false;
            }
        }
        for (const BindingDesc& b : c.bindings) {
            std::string message;
            // A static operation has no target to look for, but its arguments are still checked
            // below.
            if (!b.target.empty() && !CheckReference(b.target, b.type->name, &message)) {
                error_ = b.where + ": " + message;
                return false;
            }
            ConvertError e;
            // The prepared call is dropped, as only its success matters here; Builder prepares it
            // again with real objects.
            if (!b.operation->prepare(*b.args, ctx_, e)) {
                error_ = b.where + ": " + std::string(b.type->name) + "." + b.operation->name + ": " +
                         (e.where.empty() ? "" : e.where + ": ") + e.message;
                return false;
            }
        }
        return true;
    }

    // An empty component type asks only that the object exists. The scene's objects come before
    // kept ones, the order in which Builder resolves them too.
    bool CheckReference(std::string_view ref, std::string_view componentType, std::string* error) const {
        const ComponentTypeInfo* wanted = componentType.empty() ? nullptr : registry_.Find(componentType);
        if (!componentType.empty() && !wanted) {
            *error = "component type " + std::string(componentType) + " is not registered";
            return false;
        }
        if (auto it = scene_.byPath.find(std::string(ref)); it != scene_.byPath.end()) {
            if (!wanted) return true;
            // A component of a derived type satisfies the reference as well. If none fits, the
            // check fails at once, even if a kept object has the same path, since Builder would
            // also find the scene's object first.
            for (const ComponentDesc& c : it->second->components)
                if (c.type->IsA(*wanted)) return true;
            *error = "object " + std::string(ref) + " has no " + std::string(componentType);
            return false;
        }
        if (SceneObject* kept = FindKept(live_, ref)) {
            if (!wanted || registry_.ComponentOf(*kept, *wanted)) return true;
            *error = "object " + std::string(ref) + " has no " + std::string(componentType);
            return false;
        }
        *error = "no object " + std::string(ref) + " in this scene";
        return false;
    }

    const Registry& registry_;
    const SceneDesc& scene_;
    const Engine* live_;
    ReferenceChecker check_;
    ConvertContext ctx_;
    std::string error_;
};

// --- building -------------------------------------------------------------------------------------------------------

class Builder {
public:
    // The context points at resolve_, which captures this, so a Builder stays where it was made.
    // The resolver reads built_ at the time of the call, so it finds each object created so far.
    Builder(const Registry& registry, const SceneDesc& scene, Engine& engine)
        : registry_(registry), scene_(scene), engine_(engine) {
        resolve_ = [this](std::string_view ref, std::string* error) -> SceneObject* {
            if (auto it = built_.find(std::string(ref)); it != built_.end()) return it->second;
            if (SceneObject* kept = FindKept(&engine_, ref)) return kept;
            *error = "no object " + std::string(ref);
            return nullptr;
        };
        ctx_.resolve = &resolve_;
    }

    void Build() {
        // All objects and components are created before any is filled, so a field or binding can
        // refer to something that comes later in the file.
        for (const ObjectDesc& o : scene_.roots) Create(o, nullptr);
        for (const Made& m : made_) Fill(m);
    }

private:
    // Pairs a created component with its description for the second pass; the description lies in
    // the SceneDesc, which does not change while building.
    struct Made {
        const ComponentDesc* desc;
        engine::Component* component;
    };

    void Create(const ObjectDesc& desc, SceneObject* parent) {
        SceneObject& object = engine_.CreateObject(desc.name, parent);
        object.position = desc.position;
        object.rotation = desc.rotation;
        object.scale = desc.scale;
        // Keeps the first object of a path, as Reader does, so a reference resolves to the object
        // that was checked.
        built_.emplace(desc.path, &object);
        for (const ComponentDesc& c : desc.components) {
            engine::Component& component = object.AddComponent(registry_.Create(*c.type), c.type->name);
            if (!c.enabled) component.SetEnabled(false);
            made_.push_back({&c, &component});
        }
        for (const ObjectDesc& child : desc.children) Create(child, &object);
        // Comes after the children, so the whole subtree is attached by the time the object goes
        // inactive.
        if (!desc.active) object.SetActive(false);
    }

    // Problems are logged and skipped here, not returned: the objects already exist, and a kept
    // object that was there during the check may be gone when the step runs. The remaining fields
    // and bindings are still handled.
    void Fill(const Made& m) {
        const std::string typeName(m.desc->type->name);
        for (const FieldValue& f : m.desc->fields) {
            ConvertError e;
            // The address passed on is that of the engine::Component base, so a setter has to turn
            // the void pointer back into that type before going to the derived one.
            if (!f.field->set(static_cast<void*>(m.component), *f.value, ctx_, e))
                engine_.log().Error(m.desc->where + ": " + typeName + "." + f.field->name + e.where + ": " + e.message);
        }
        for (const BindingDesc& b : m.desc->bindings) {
            BoundCall call;
            call.label = std::string(b.type->name) + "." + b.operation->name;
            call.event = b.event;
            call.isStatic = b.target.empty();
            std::string message;
            if (!call.isStatic) {
                SceneObject* object = resolve_(b.target, &message);
                engine::Component* target = object ? registry_.ComponentOf(*object, *b.type) : nullptr;
                if (!target) {
                    // The resolver fills the message only when the object is missing; an empty one
                    // means that the object was found but lacks the component.
                    engine_.log().Error(b.where + ": " + (message.empty() ? "object " + b.target + " has no " + std::string(b.type->name) : message));
                    continue;
                }
                call.target = target->handle();
            }
            // The objects the arguments name are kept with what was written, so that a copy can name its own.
            auto source = std::make_shared<BoundCallSource>();
            source->operation = b.operation;
            // A copy, so the attached call can keep its arguments after the build step and its
            // description are gone.
            source->args = *b.args;
            // Resolves as usual and also records each name that was found with the object's
            // handle. It belongs to this one binding, which is why the arguments get a context of
            // their own and not ctx_.
            const ObjectResolver noting = [this, &source](std::string_view ref, std::string* error) -> SceneObject* {
                SceneObject* object = resolve_(ref, error);
                if (object) source->objects.emplace_back(std::string(ref), object->handle());
                return object;
            };
            ConvertContext ctx;
            ctx.resolve = &noting;
            ConvertError e;
            call.call = b.operation->prepare(*b.args, ctx, e);
            if (!call.call) {
                engine_.log().Error(b.where + ": " + call.label + ": " + (e.where.empty() ? "" : e.where + ": ") + e.message);
                continue;
            }
            // Only after prepare: the resolver above writes through this same pointer, which is
            // empty once it has been moved from.
            call.source = std::move(source);
            // Calls in one list are added in the order in which the file lists them.
            b.slot->add(*m.component, std::move(call));
        }
    }

    const Registry& registry_;
    const SceneDesc& scene_;
    Engine& engine_;
    ObjectResolver resolve_;
    ConvertContext ctx_;
    // Holds only this scene's objects, by full path; kept ones are searched for in the engine when
    // this has no match.
    std::unordered_map<std::string, SceneObject*> built_;
    std::vector<Made> made_;
};

// Puts the scene's label in front, which gives for example "assets/scenes/game.json: objects[0]:
// ...".
std::string Located(std::string_view label, const std::string& message) {
    return std::string(label) + ": " + message;
}

}  // namespace

// Works on a copy, so the caller may change or drop its value before the build step runs.
SceneLoader::BuildStep SceneLoader::PrepareJson(const nlohmann::json& scene, std::string_view label,
                                                const Engine* live, std::string* error) const {
    return PrepareOwned(nlohmann::json(scene), label, live, error);
}

// The other Prepare functions all end here. The error pointer may be null, and is written only on
// failure.
SceneLoader::BuildStep SceneLoader::PrepareOwned(nlohmann::json scene, std::string_view label, const Engine* live,
                                                 std::string* error) const {
    // Shared, so that copies of the returned step use one description whose address never changes.
    auto desc = std::make_shared<SceneDesc>();
    desc->source = std::move(scene);  // the description points into the values it keeps
    Reader reader(*registry_, *desc);
    if (!reader.Scene(desc->source)) {
        if (error) *error = Located(label, reader.error());
        // An empty step tests as false, which is how Load recognises a failure.
        return {};
    }
    // The engine is consulted only now, for kept objects; the step does not hold on to it and
    // receives the engine to build in when it is called.
    Checker checker(*registry_, *desc, live);
    if (!checker.Objects(desc->roots)) {
        if (error) *error = Located(label, checker.error());
        return {};
    }
    // Copied out so that the step captures the registry and not this loader, which may be gone
    // when the step runs.
    const Registry* registry = registry_;
    return [registry, desc](Engine& engine) {
        // Creating and filling share one batch, so it ends only after the fields and bindings have
        // been set.
        engine.BeginBatch();
        Builder(*registry, *desc, engine).Build();
        engine.EndBatch();
    };
}

// ParseJson gets a limit on nesting depth, and a text that does not parse gives its message behind
// the label.
SceneLoader::BuildStep SceneLoader::PrepareText(std::string_view text, std::string_view label, const Engine* live,
                                                std::string* error) const {
    std::string message;
    std::optional<nlohmann::json> scene = ParseJson(text, kDefaultJsonDepth, &message);
    if (!scene) {
        if (error) *error = Located(label, message);
        return {};
    }
    return PrepareOwned(std::move(*scene), label, live, error);
}

// Reads at most kMaxFileBytes; a file that cannot be read gives an empty step, like any later
// failure.
SceneLoader::BuildStep SceneLoader::Prepare(const std::filesystem::path& file, std::string_view label,
                                            const Engine* live, std::string* error) const {
    std::string message;
    const std::optional<std::string> text = ReadBoundedFile(file, kMaxFileBytes, &message);
    if (!text) {
        if (error) *error = Located(label, message);
        return {};
    }
    return PrepareText(*text, label, live, error);
}

// Prepares against the same engine it builds in, so the scene may refer to objects kept there. On
// false no build has started. True means that the build ran, though single fields or bindings may
// still have been logged as failed.
bool SceneLoader::Load(Engine& engine, const std::filesystem::path& file, std::string_view label,
                       std::string* error) const {
    BuildStep build = Prepare(file, label, &engine, error);
    if (!build) return false;
    build(engine);
    return true;
}

}  // namespace engine
