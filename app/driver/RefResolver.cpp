/*
 * Walks the steps of a parsed REF through the live scene, each step replacing the target that the
 * one before it found. Path, name and type steps search from the roots and ignore the earlier
 * target; field and descendant steps start from it. Searches go depth first, pass over destroyed
 * objects together with what is below them and stop at the first hit, except that an unfiltered
 * type must have a single live component or lead to one through its Instance. Fields are read
 * through the registry as JSON, where a reference to an object appears as path text and is looked
 * up again.
 */
#include "app/driver/RefResolver.h"

#include <charconv>
#include <cmath>

#include "engine/json/JsonDescribe.h"
#include "engine/json/ParseJson.h"

namespace app {

namespace {

using engine::Component;
using engine::SceneObject;
using nlohmann::json;

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool Live(const SceneObject& object) { return !object.IsDestroyed(); }

// Depth first, the object before its children; `visit` answers false to stop. False when stopped.
bool Walk(SceneObject& object, const std::function<bool(SceneObject&)>& visit) {
    // A destroyed object hides its whole subtree but does not end the walk: true lets its siblings
    // go on.
    if (!Live(object)) return true;
    if (!visit(object)) return false;
    // Indexes: a visit never changes the tree, but an index survives a vector that grows.
    for (size_t i = 0; i < object.children().size(); ++i)
        if (!Walk(*object.children()[i], visit)) return false;
    return true;
}

// The whole text must be a number: 12px leaves ptr short of end and fails.
bool ParseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// A filter value (written in the REF as text) against a field's value as JSON.
bool TextMatches(const json& value, const std::string& text) {
    // The field's own type decides how the text is read, so the text true matches a boolean and
    // also a string field that holds those four letters.
    switch (value.type()) {
        case json::value_t::string: return value.get_ref<const std::string&>() == text;
        case json::value_t::boolean: return text == (value.get<bool>() ? "true" : "false");
        case json::value_t::null: return text == "null" || text.empty();
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: {
            double number = 0;
            if (!ParseNumber(text, number)) return false;
            const double v = value.get<double>();
            // The allowance is 1e-6 for values up to 1 and grows with the value beyond that, to
            // 0.001 at 1000. A typed 0.1 therefore still matches a float's 0.1, which widens to
            // about 0.1000000015.
            return std::fabs(v - number) <= 1e-6 * std::max(1.0, std::fabs(v));
        }
        default: {
            // Lists and objects compare as parsed JSON, so spacing in the text does not matter;
            // text that fails to parse is no match rather than an error.
            const std::optional<json> parsed = engine::ParseJson(text, engine::kDefaultJsonDepth, nullptr);
            return parsed && *parsed == value;
        }
    }
}

}  // namespace

RefResolver::RefResolver(engine::Engine& engine, const engine::Registry& registry) : engine_(engine), registry_(registry) {
    // The callable holds this, so the resolver must stay where it was built for as long as anyone
    // uses objectResolver(). A text that does not resolve gives null.
    objectResolver_ = [this](std::string_view text, std::string* error) -> SceneObject* {
        RefTarget target;
        return Resolve(text, target, error) ? target.object : nullptr;
    };
}

void RefResolver::ForEachObject(const std::function<bool(SceneObject&)>& visit) const {
    const auto& roots = engine_.roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (!Walk(*roots[i], visit)) return;
}

void RefResolver::ForEachComponent(const engine::ComponentTypeInfo& type,
                                   const std::function<bool(Component&)>& visit) const {
    ForEachObject([&](SceneObject& object) {
        // type.isInstance may be null, and then no component counts as an instance. The list is
        // walked by iterator, so visit must not add or remove components on this object.
        for (const auto& c : object.components())
            if (!c->IsDestroyed() && type.isInstance && type.isInstance(*c) && !visit(*c)) return false;
        return true;
    });
}

const engine::ComponentTypeInfo* RefResolver::Type(std::string_view name, std::string* error) const {
    const engine::ComponentTypeInfo* type = registry_.Find(name);
    if (!type) Fail(error, "unknown component type \"" + std::string(name) + "\"");
    return type;
}

SceneObject* RefResolver::FindPath(const std::vector<std::string>& names) const {
    // The first object, depth first, whose names from the root are these: a wrong turn at a repeated name backtracks.
    const std::function<SceneObject*(SceneObject&, size_t)> match = [&](SceneObject& object, size_t depth) -> SceneObject* {
        // names must hold at least one entry, because names[0] is read for each live root tried.
        // With two roots called A of which only the second has a child B, /A/B fails under the
        // first and goes on to the second.
        if (!Live(object) || object.name() != names[depth]) return nullptr;
        if (depth + 1 == names.size()) return &object;
        for (size_t i = 0; i < object.children().size(); ++i)
            if (SceneObject* found = match(*object.children()[i], depth + 1)) return found;
        return nullptr;
    };
    for (size_t i = 0; i < engine_.roots().size(); ++i)
        if (SceneObject* found = match(*engine_.roots()[i], 0)) return found;
    return nullptr;
}

bool RefResolver::Resolve(std::string_view text, RefTarget& out, std::string* error) const {
    const std::optional<Ref> ref = ParseRef(text, error);
    return ref && Resolve(*ref, out, error);
}

bool RefResolver::Resolve(const Ref& ref, RefTarget& out, std::string* error) const {
    // The steps work on a local target, so out changes only once the last of them has succeeded.
    RefTarget at;
    for (const RefStep& step : ref.steps)
        if (!Step(ref, step, at, error)) return false;
    out = at;
    return true;
}

bool RefResolver::Step(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const {
    switch (step.kind) {
        case RefStep::Kind::Path:
            // The component is cleared, so a field step that follows looks through the object's
            // components for one that declares the field.
            at = {FindPath(step.path), nullptr};
            if (!at.object) {
                std::string path;
                for (const auto& name : step.path) path += "/" + name;
                return Fail(error, "no object " + path);
            }
            return true;
        case RefStep::Kind::Name:
            at = {};
            ForEachObject([&](SceneObject& object) {
                if (object.name() != step.name) return true;
                at.object = &object;
                return false;
            });
            return at.object || Fail(error, "no object named \"" + step.name + "\"");
        case RefStep::Kind::Type: return TypeStep(ref, step, at, error);
        case RefStep::Kind::Field: return FieldStep(ref, step, at, error);
        case RefStep::Kind::Descendant: return DescendantStep(ref, step, at, error);
    }
    return Fail(error, "REF \"" + ref.text + "\": unknown step");
}

bool RefResolver::Matches(const Component& component, const RefFilter& filter, std::string* error) const {
    json value;
    // Callers tell two kinds of false apart by the message: a field that cannot be read leaves one
    // in error, a mere mismatch leaves it empty.
    if (!registry_.Get(component, filter.field, &value, error)) return false;
    if (error) error->clear();
    return TextMatches(value, filter.value);
}

bool RefResolver::TypeStep(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const {
    const engine::ComponentTypeInfo* type = Type(step.name, error);
    if (!type) return false;
    std::vector<Component*> found;
    std::string filterError;
    ForEachComponent(*type, [&](Component& c) {
        if (step.filter) {
            if (Matches(c, *step.filter, &filterError)) found.push_back(&c);
            return found.empty() && filterError.empty();  // the first match is the answer
        }
        found.push_back(&c);
        return true;
    });
    // One unreadable field ends the search with an error, even if a later component could have
    // matched.
    if (!filterError.empty()) return Fail(error, "REF \"" + ref.text + "\": " + filterError);
    if (step.filter) {
        if (found.empty())
            return Fail(error, "no live " + step.name + " has " + step.filter->field + "=" +
                                   engine::ShortenText(step.filter->value));
        at = {&found.front()->object(), found.front()};
        return true;
    }
    // A lone live component is the answer at once. Instance is read only when there are none or
    // several, so a REF that is already clear does not make a singleton as a side effect.
    if (found.size() == 1) {
        at = {&found.front()->object(), found.front()};
        return true;
    }
    // Singletons name their own instance (and may make it on first use).
    if (type->FindStaticField("Instance")) {
        json instance;
        std::string why;
        if (!registry_.GetStatic(engine_, step.name, "Instance", &instance, &why))
            return Fail(error, "REF \"" + ref.text + "\": " + why);
        // The Instance value is itself resolved as a REF, by a nested call to Resolve. Only the
        // object is taken from that; the component is then looked up on it by type. If the text
        // does not resolve, why is dropped and the messages below tell what was found.
        if (instance.is_string()) {
            RefTarget inner;
            if (Resolve(instance.get<std::string>(), inner, &why) && inner.object) {
                Component* component = registry_.ComponentOf(*inner.object, *type);
                at = {inner.object, component};
                return true;
            }
        }
        if (found.empty())
            return Fail(error, "no live " + step.name + " (its Instance is " + engine::Describe(instance) + ")");
    }
    if (found.empty()) return Fail(error, "no live " + step.name + " component");
    std::string paths;
    // At most three paths are listed: five components give three paths and then the dots.
    for (size_t i = 0; i < found.size() && i < 3; ++i) paths += (i ? ", " : "") + found[i]->object().path();
    if (found.size() > 3) paths += ", ...";
    return Fail(error, std::to_string(found.size()) + " live " + step.name + " components (" + paths +
                           "); name one by path, //Name or " + step.name + "{field=value}");
}

bool RefResolver::FieldStep(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const {
    // When the step before named a component, that one is the owner, even if another component on
    // the same object also has the field.
    Component* owner = at.component;
    if (!owner && at.object) {
        // After a field that referred to an object, the field belongs to whichever of its components declares it.
        for (const auto& c : at.object->components()) {
            const engine::ComponentTypeInfo* type = c->IsDestroyed() ? nullptr : registry_.TypeOf(*c);
            if (type && type->FindField(step.name)) {
                owner = c.get();
                break;
            }
        }
        if (!owner) return Fail(error, "REF \"" + ref.text + "\": no component of " + at.object->path() + " has a field " + step.name);
    }
    if (!owner) return Fail(error, "REF \"" + ref.text + "\": ." + step.name + " needs a component before it");
    json value;
    std::string why;
    if (!registry_.Get(*owner, step.name, &value, &why)) return Fail(error, "REF \"" + ref.text + "\": " + why);
    const std::string label = std::string(owner->typeName()) + "." + step.name;
    if (step.index) {
        if (!value.is_array()) return Fail(error, "REF \"" + ref.text + "\": " + label + " is not a list");
        if (*step.index >= value.size())
            return Fail(error, "REF \"" + ref.text + "\": " + label + " has " + std::to_string(value.size()) +
                                   " elements, no [" + std::to_string(*step.index) + "]");
        json element = value[*step.index];
        value = std::move(element);
    }
    const std::string where = label + (step.index ? "[" + std::to_string(*step.index) + "]" : "");
    if (value.is_null()) return Fail(error, "REF \"" + ref.text + "\": " + where + " is empty");
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with("/"))
        return Fail(error, "REF \"" + ref.text + "\": " + where + " refers to no object (it is " +
                               engine::Describe(value) + ")");
    std::vector<std::string> names;
    const std::string& path = value.get_ref<const std::string&>();
    // The path begins with a slash, so names gets at least one entry, as FindPath needs. For /A/BC
    // the rounds cut at 2 and at 5, the size, and start ends at 6.
    for (size_t start = 1; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    SceneObject* object = FindPath(names);
    if (!object) return Fail(error, "REF \"" + ref.text + "\": " + where + " refers to " + path + ", which is gone");
    // The component stays null because the field named an object; a further .field then searches
    // that object's components in order.
    at = {object, nullptr};
    return true;
}

bool RefResolver::DescendantStep(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const {
    const engine::ComponentTypeInfo* type = Type(step.name, error);
    if (!type) return false;
    if (!at.object) return Fail(error, "REF \"" + ref.text + "\": >" + step.name + " needs an object before it");
    // The walk begins at the object itself, so X>Type can stay on X. The result is kept apart from
    // at because the failure message still needs the starting object's path.
    RefTarget found;
    std::string filterError;
    Walk(*at.object, [&](SceneObject& object) {
        for (const auto& c : object.components()) {
            if (c->IsDestroyed() || !type->isInstance || !type->isInstance(*c)) continue;
            if (step.filter && !Matches(*c, *step.filter, &filterError)) {
                // Only a message stops the walk; a plain mismatch moves on to the next component.
                if (!filterError.empty()) return false;
                continue;
            }
            found = {&object, c.get()};
            return false;
        }
        return true;
    });
    if (!filterError.empty()) return Fail(error, "REF \"" + ref.text + "\": " + filterError);
    if (!found.object)
        return Fail(error, "no " + step.name + (step.filter ? " with " + step.filter->field + "=" + step.filter->value : "") +
                               " on " + at.object->path() + " or below it");
    at = found;
    return true;
}

}  // namespace app
