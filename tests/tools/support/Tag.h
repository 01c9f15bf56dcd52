#pragma once
// A registered component for tests of copies and lookups: a number, and a reference to another scene object, with
// operations to change them that scene bindings can call.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"

namespace CorvelTools::testing {

class Tag : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Tag";
    int value = 0;
    engine::Handle<engine::SceneObject> target;
    int created = 0;  // creation notifications seen, with the value they saw
    int valueAtCreation = -1;

    void Add(int amount) { value += amount; }
    void Point(engine::SceneObject& at) { target = at.handle(); }

    static void Register(engine::Registry& registry) {
        registry.Add<Tag>()
            .Field("value", &Tag::value)
            .Field("target", &Tag::target)
            .Operation("Add", &Tag::Add)
            .Operation("Point", &Tag::Point);
    }

protected:
    void OnCreated() override {
        ++created;
        valueAtCreation = value;
    }
};

// A component the registry does not know.
class Unregistered : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Unregistered";
};

}  // namespace CorvelTools::testing
