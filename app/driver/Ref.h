#pragma once
// A parsed REF: the driver's text that names a scene object, as a chain of steps read left to right.
//
//   /A/B/C              Path: an object by the names on its path from a scene root
//   //Name              Name: the first object with that name anywhere
//   Type                Type: the object of the single live component of the type (or its Instance)
//   Type{field=value}   Type with a filter: the first live component of the type whose field has the value
//   X.field, X.field[i] Field: the object a field of the component just named refers to (or a list element)
//   X>Type              Descendant: the first object among X and its descendants carrying the type (filter allowed)
//
// Fields follow any step that names a component (Type, Descendant, or a Field that refers to a component). Names in
// paths may hold any character but '/' and '>'; a filter value runs to the closing '}' and may be a JSON text
// ("...") when it holds '}'.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct RefFilter {
    std::string field;
    std::string value;
    friend bool operator==(const RefFilter&, const RefFilter&) = default;
};

struct RefStep {
    enum class Kind { Path, Name, Type, Field, Descendant };
    Kind kind;
    std::vector<std::string> path;  // Path: the names from the root
    std::string name;               // Name: the object name; Type, Descendant: the type; Field: the field
    std::optional<size_t> index;    // Field: the list element
    std::optional<RefFilter> filter;  // Type, Descendant
    friend bool operator==(const RefStep&, const RefStep&) = default;
};

struct Ref {
    std::string text;
    std::vector<RefStep> steps;
};

// The parsed REF, or nullopt and one line in *error naming the position and what was expected.
std::optional<Ref> ParseRef(std::string_view text, std::string* error);

}  // namespace app
