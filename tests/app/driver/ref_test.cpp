/*
 * Checks the parser that turns the text of a reference into a list of steps. One table pairs valid
 * texts with the exact steps expected, built by the small helpers; the other pairs malformed texts
 * with part of the reason. Parsing needs no scene, so the names in the texts need not exist
 * anywhere.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/driver/Ref.h"

namespace app {
namespace {

using Kind = RefStep::Kind;

// The helpers fill a step in member order: kind, path names, single name, index, filter. A change
// of that order in RefStep must be followed here, as the braces go by position.
RefStep Path(std::vector<std::string> names) { return {Kind::Path, std::move(names), {}, {}, {}}; }
RefStep Name(std::string name) { return {Kind::Name, {}, std::move(name), {}, {}}; }
RefStep Type(std::string type, std::optional<RefFilter> filter = {}) { return {Kind::Type, {}, std::move(type), {}, std::move(filter)}; }
// Same shape as a type step, but for what follows '>'.
RefStep Below(std::string type, std::optional<RefFilter> filter = {}) {
    return {Kind::Descendant, {}, std::move(type), {}, std::move(filter)};
}
// No index and index 0 are different steps: "keys" leaves it unset, "c[0]" sets it to 0.
RefStep Field(std::string field, std::optional<size_t> index = {}) { return {Kind::Field, {}, std::move(field), index, {}}; }

struct Case {
    std::string text;
    std::vector<RefStep> steps;
};

TEST(ParseRef, ReadsEveryFormAndTheirCompositions) {
    // A filter splits at its first '=', so "text=a=b c" compares text with "a=b c", and nothing
    // after '=' is an empty value, not an error. Quotes let a value hold '}' and '>'. Names after
    // '/' or '//' may hold spaces, dots and braces. In "A.b.c[0]>D.e" the steps are type A, field
    // b, field c at 0, descendant D, field e.
    const std::vector<Case> cases = {
        {"/Canvas/Panel/Button", {Path({"Canvas", "Panel", "Button"})}},
        {"/Root", {Path({"Root"})}},
        {"/Canvas/Play Button (1)", {Path({"Canvas", "Play Button (1)"})}},
        {"/Canvas/key.001", {Path({"Canvas", "key.001"})}},
        {"//PlayButton", {Name("PlayButton")}},
        {"//Level 3 {x}", {Name("Level 3 {x}")}},
        {"LevelController", {Type("LevelController")}},
        {"CorvelTools::Pool", {Type("CorvelTools::Pool")}},
        {"LevelController.keys", {Type("LevelController"), Field("keys")}},
        {"LevelController.keyboardCharacters[3]", {Type("LevelController"), Field("keyboardCharacters", 3)}},
        {"PowerupController{powerupType=Timex3}", {Type("PowerupController", RefFilter{"powerupType", "Timex3"})}},
        {"Text{text=a=b c}", {Type("Text", RefFilter{"text", "a=b c"})}},
        {"Text{text=}", {Type("Text", RefFilter{"text", ""})}},
        {R"(Text{text="a}>b"})", {Type("Text", RefFilter{"text", "a}>b"})}},
        {"LevelController.keyboardCharacters[3]>Button",
         {Type("LevelController"), Field("keyboardCharacters", 3), Below("Button")}},
        {"/Canvas>Button", {Path({"Canvas"}), Below("Button")}},
        {"//Panel>Text{text=Go}>Image", {Name("Panel"), Below("Text", RefFilter{"text", "Go"}), Below("Image")}},
        {"A.b.c[0]>D.e", {Type("A"), Field("b"), Field("c", 0), Below("D"), Field("e")}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto ref = ParseRef(c.text, &error);
        // Stops the test on a refusal, because the next lines dereference the result.
        ASSERT_TRUE(ref) << c.text << ": " << error;
        // The reference keeps its source text unchanged beside the steps.
        EXPECT_EQ(ref->text, c.text);
        EXPECT_EQ(ref->steps, c.steps) << c.text;
    }
}

TEST(ParseRef, RefusesMalformedTextsWithTheReason) {
    // In "/A//B" the fourth character, counting from one, is the second slash, where a name should
    // have started. An index without its closing bracket gets the same reason as a missing,
    // negative or non-numeric one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "an empty REF"},
        {"/", "empty name"},
        {"/A//B", "empty name at character 4"},
        {"/A/", "empty name"},
        {"//", "needs a name"},
        {"7Up", "expected a component type"},
        {"Type.", "expected a field name"},
        {"Type.list[", "expected an index"},
        {"Type.list[x]", "expected an index"},
        {"Type.list[-1]", "expected an index"},
        {"Type.list[2", "expected an index"},
        {"Type{field}", "expected '='"},
        {"Type{=v}", "expected a field name after '{'"},
        {"Type{f=v", "expected '}'"},
        {R"(Type{f="v})", "not closed"},
        {"Type extra", "expected '>' or the end"},
        {"/A>", "expected a component type"},
        {"/A>>B", "expected a component type"},
        {"A>B C", "expected '>' or the end"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(ParseRef(text, &error)) << text;
        EXPECT_THAT(error, ::testing::HasSubstr(reason)) << text;
        // The common prefix has to be there whatever the reason is.
        EXPECT_THAT(error, ::testing::HasSubstr("bad REF")) << text;
    }
}

}  // namespace
}  // namespace app
