/*
 * Pins the exact one-line messages given when a JSON object is checked against a table of fields,
 * and how the offending value is shown inside them. Case tables pair an input with its expected
 * text. The object cases share kFields, so a change to one of its rows can alter several expected
 * messages, among them the list of known fields. The last test checks the showing and shortening
 * of values directly.
 */
#include "engine/json/JsonFields.h"

#include <gtest/gtest.h>

#include "engine/json/JsonDescribe.h"

namespace engine {
namespace {

using nlohmann::json;

// A rule returns an empty string to accept a value, otherwise the words that follow "must be" in
// the message, so 2 gives "must be 1 or 3". get<double> throws on a string, so the type has to be
// checked before the rule runs; the case with "2" in quotes expects the whole number message for
// that reason.
std::string OddNumber(const json& value) {
    return value.get<double>() == 1 || value.get<double>() == 3 ? std::string() : "1 or 3";
}

// The order of the rows is visible, because the unknown field message lists the names in it. Only
// "name" has to be present. A row without a type takes even null, as "anything" shows, and the
// expected text of "volume" replaces the generated wording of its range.
constexpr JsonField kFields[] = {
    {.name = "name", .type = JsonType::String, .required = true, .nonEmpty = true},
    {.name = "count", .type = JsonType::Integer, .min = 0, .max = 10},
    {.name = "volume", .type = JsonType::Number, .min = -80, .max = 20, .expected = "decibels from -80 to 20"},
    {.name = "loop", .type = JsonType::Boolean},
    {.name = "tags", .type = JsonType::Array, .nonEmpty = true},
    {.name = "odd", .type = JsonType::Integer, .rule = OddNumber},
    {.name = "status", .type = JsonType::Integer, .min = 100, .max = 999},
    {.name = "anything"},
};

TEST(JsonFields, SaysTheFirstProblemOfAnObjectInOneLine) {
    // An empty second string means the object passes. Bounds are inclusive: count 10 and volume
    // -80 pass, while 11 and 21 do not. The count 18446744073709551615 is 2^64 - 1, which would
    // turn into -1 if read as a signed 64-bit number, so the message must show it in full.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "a"})", ""},
        {R"({"name": "a", "count": 10, "volume": -80, "loop": false, "tags": [1], "odd": 3, "anything": null})", ""},
        {R"({"name": "a", "count": 3.0})", ""},  // a whole number written with a fraction part
        {R"([])", "must be an object, not empty array"},
        {R"({})", "missing \"name\""},
        {R"({"name": "a", "colour": 1})",
         "unknown field \"colour\" (fields: name, count, volume, loop, tags, odd, status, anything)"},
        {R"({"name": ""})", "\"name\" must be a non-empty string, not string \"\""},
        {R"({"name": 5})", "\"name\" must be a non-empty string, not integer 5"},
        {R"({"name": "a", "count": 11})", "\"count\" must be a whole number from 0 to 10, not integer 11"},
        {R"({"name": "a", "count": -1})", "\"count\" must be a whole number from 0 to 10, not integer -1"},
        {R"({"name": "a", "count": 2.5})", "\"count\" must be a whole number from 0 to 10, not number 2.5"},
        {R"({"name": "a", "count": 18446744073709551615})",
         "\"count\" must be a whole number from 0 to 10, not integer 18446744073709551615"},
        {R"({"name": "a", "count": "3"})", "\"count\" must be a whole number from 0 to 10, not string \"3\""},
        {R"({"name": "a", "volume": 21})", "\"volume\" must be decibels from -80 to 20, not integer 21"},
        {R"({"name": "a", "loop": 1})", "\"loop\" must be true or false, not integer 1"},
        {R"({"name": "a", "tags": []})", "\"tags\" must be a non-empty array, not empty array"},
        {R"({"name": "a", "tags": {"x": 1}})", "\"tags\" must be a non-empty array, not object"},
        {R"({"name": "a", "odd": 2})", "\"odd\" must be 1 or 3, not integer 2"},
        {R"({"name": "a", "odd": "2"})", "\"odd\" must be a whole number, not string \"2\""},
        // A positive number parses unsigned; it must still reach a minimum above zero.
        {R"({"name": "a", "status": 5})", "\"status\" must be a whole number from 100 to 999, not integer 5"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CheckJsonFields(json::parse(text), kFields), problem);
    }
    // Keys left for another reader pass unchecked; the table's own keys are still checked.
    EXPECT_EQ(CheckJsonFields(json::parse(R"({"name": "a", "extra": [1]})"), kFields, OtherKeys::Allow), "");
    EXPECT_EQ(CheckJsonFields(json::parse(R"({"extra": 1})"), kFields, OtherKeys::Allow), "missing \"name\"");
    // With an empty table there are no names to list, and the message says so instead.
    EXPECT_EQ(UnknownFieldProblem("x", {}), "unknown field \"x\" (it takes no fields)");
    // A field named by the input (a table keyed by product or board) is quoted like any text from outside.
    const JsonField keyed{.name = "a\nb", .type = JsonType::String};
    // The line break inside the key comes out as a backslash and an n, which keeps the message on
    // one line.
    EXPECT_EQ(CheckJsonValue(keyed, json(1)), "\"a\\nb\" must be a string, not integer 1");
    EXPECT_EQ(MissingFieldProblem("a\nb"), "missing \"a\\nb\"");
}

TEST(JsonDescribe, ShowsShortValuesAndCutsLongTextsBetweenCharacters) {
    // Arrays and objects show only their kind and whether they are empty, never their contents. In
    // the last case \xD9 is the first byte of a two-byte letter with nothing after it; it is shown
    // as U+FFFD, the bytes EF BF BD, so the message stays valid UTF-8.
    const std::pair<json, std::string> cases[] = {
        {json(nullptr), "null"},
        {json(true), "boolean true"},
        {json(-3), "integer -3"},
        {json(2.5), "number 2.5"},
        {json("قطة"), "string \"قطة\""},
        {json::array(), "empty array"},
        {json::array({1}), "array"},
        {json::object(), "empty object"},
        {json("a\nb"), "string \"a\\nb\""},
        // 39 ASCII bytes and then a two-byte letter: the letter is left out whole, never cut in half.
        {json(std::string(39, 'x') + "قطة"), "string \"" + std::string(39, 'x') + "\"..."},
        {json(std::string(20, 'x') + std::string("\xD9", 1)), "string \"" + std::string(20, 'x') + "\xEF\xBF\xBD\""},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(Describe(value), shown) << value.dump();
    // The limit counts bytes, and each of these letters takes two. With 3, the second letter would
    // end at byte 4, so one letter stays and the dots come on top of the limit; with 6 all three
    // letters fit exactly and no dots are added.
    EXPECT_EQ(ShortenText("قطة", 3), "ق...");
    EXPECT_EQ(ShortenText("قطة", 6), "قطة");
    EXPECT_EQ(MustBe("true or false", json(1)), "must be true or false, not integer 1");
}

}  // namespace
}  // namespace engine
