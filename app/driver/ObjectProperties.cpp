/*
 * Reads and writes a scene object's own properties by name, as JSON, through one static table of
 * getters and setters. Both entry points look the name up with FindProperty and call the function
 * in its row; a row without a setter is refused before the value is looked at. The setters check
 * the whole value before they touch the object and say only what form was expected, and
 * SetObjectProperty puts the property's name in front of that text.
 */
#include "app/driver/ObjectProperties.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/RecordJson.h"

namespace app {

namespace {

using engine::SceneObject;
using engine::Vec3;
using nlohmann::json;

json VecJson(const Vec3& v) {
    using engine::record_json::ShortestAsDouble;
    return json::array({ShortestAsDouble(v.x), ShortestAsDouble(v.y), ShortestAsDouble(v.z)});
}

// The numbers gather in parts and reach out only after the third has passed, so [1, 2, "x"] leaves
// out as it was. The 3.4e38 limit lies just under the largest float and keeps the cast from double
// within range; a value such as 1e39 would otherwise have no defined result.
bool ReadVec(const json& value, Vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    float parts[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) return false;
        const double d = value[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
        parts[i] = static_cast<float>(d);
    }
    out = {parts[0], parts[1], parts[2]};
    return true;
}

struct Property {
    std::string_view name;
    json (*get)(const SceneObject&);
    // Null for read-only properties; otherwise false with the expected form in *error and nothing changed.
    bool (*set)(SceneObject&, const json&, std::string*);
};

// error must not be null here: the setters write through it unchecked, and SetObjectProperty hands
// them a local string.
bool SetVec(Vec3& target, const json& value, std::string* error) {
    Vec3 v;
    if (!ReadVec(value, v)) {
        *error = engine::MustBe("[x, y, z] in numbers", value);
        return false;
    }
    target = v;
    return true;
}

// A new property needs just a row here: lookup, the read-only refusal and the list in the
// unknown-property message all work from the table. The lambdas capture nothing, so they convert
// to the plain function pointers in Property.
const Property kProperties[] = {
    {"name", [](const SceneObject& o) { return json(o.name()); },
     [](SceneObject& o, const json& v, std::string* error) {
         // The type test comes first because get_ref throws on a value that is not a string. '/'
         // is barred because it separates the names in an object's path.
         if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
             v.get_ref<const std::string&>().find('/') != std::string::npos) {
             *error = engine::MustBe("a non-empty string without '/'", v);
             return false;
         }
         o.SetName(v.get<std::string>());
         return true;
     }},
    {"path", [](const SceneObject& o) { return json(o.path()); }, nullptr},
    {"parent", [](const SceneObject& o) { return o.parent() ? json(o.parent()->path()) : json(nullptr); }, nullptr},
    {"activeSelf", [](const SceneObject& o) { return json(o.activeSelf()); },
     [](SceneObject& o, const json& v, std::string* error) {
         if (!v.is_boolean()) {
             *error = engine::MustBe("true or false", v);
             return false;
         }
         o.SetActive(v.get<bool>());
         return true;
     }},
    {"activeInHierarchy", [](const SceneObject& o) { return json(o.activeInHierarchy()); }, nullptr},
    {"children",
     [](const SceneObject& o) {
         // These are names, not paths, so two children called the same appear as two equal
         // entries.
         json names = json::array();
         for (const auto& child : o.children())
             if (!child->IsDestroyed()) names.push_back(child->name());
         return names;
     },
     nullptr},
    {"components",
     [](const SceneObject& o) {
         json names = json::array();
         for (const auto& c : o.components())
             if (!c->IsDestroyed()) names.push_back(std::string(c->typeName()));
         return names;
     },
     nullptr},
    {"position", [](const SceneObject& o) { return VecJson(o.position); },
     [](SceneObject& o, const json& v, std::string* error) { return SetVec(o.position, v, error); }},
    {"rotation", [](const SceneObject& o) { return VecJson(o.rotation); },
     [](SceneObject& o, const json& v, std::string* error) { return SetVec(o.rotation, v, error); }},
    {"scale", [](const SceneObject& o) { return VecJson(o.scale); },
     [](SceneObject& o, const json& v, std::string* error) { return SetVec(o.scale, v, error); }},
};

const Property* FindProperty(std::string_view name, std::string* error) {
    for (const Property& p : kProperties)
        if (p.name == name) return &p;
    std::string names;
    for (const Property& p : kProperties) names += (names.empty() ? "" : ", ") + std::string(p.name);
    if (error) *error = "an object has no property \"" + std::string(name) + "\" (properties: " + names + ")";
    return nullptr;
}

}  // namespace

bool GetObjectProperty(const SceneObject& object, std::string_view property, json* out, std::string* error) {
    const Property* p = FindProperty(property, error);
    if (!p) return false;
    *out = p->get(object);
    return true;
}

bool SetObjectProperty(SceneObject& object, std::string_view property, const json& value, std::string* error) {
    const Property* p = FindProperty(property, error);
    if (!p) return false;
    if (!p->set) {
        if (error) *error = "the object's " + std::string(property) + " is read-only";
        return false;
    }
    std::string why;
    if (!p->set(object, value, &why)) {
        if (error) *error = "the object's " + std::string(property) + " " + why;
        return false;
    }
    return true;
}

}  // namespace app
