/*
 * Checks the two JSON readers: valid text yields a value, and bad text yields none and leaves a
 * one-line message in the error string. Syntax errors and NUL bytes are reported with a byte
 * position counted from 1, repeated keys and too deep nesting without one. ParseOrderedJson is
 * held to the same rules on NUL bytes, repeated keys and depth as ParseJson, but keeps members in
 * the order of the text. Two tests also bound the time spent on very large input.
 */
#include "engine/json/ParseJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using ::testing::HasSubstr;

TEST(ParseJsonTest, AcceptsValidTextAndKeepsItsValues) {
    struct Case {
        std::string_view text;
        std::string_view dumped;
    };
    // The values are compared through dump, which writes compact text. Plain json sorts its keys,
    // so the object written with "b" first comes back with "a" first. 3.5e2 stays a floating-point
    // number and prints as 350.0. The two long integers are the largest unsigned and the smallest
    // signed 64-bit values; passing them through a double could lose digits.
    const Case cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"[1, -2, 3.5e2, \"a\"]", "[1,-2,350.0,\"a\"]"},
        {"{\"b\":{\"c\":[]},\"a\":{}}", "{\"a\":{},\"b\":{\"c\":[]}}"},
        {"\"\\u0643\\ud83d\\ude00\"", "\"\xD9\x83\xF0\x9F\x98\x80\""},  // escapes and a surrogate pair become UTF-8
        {"\"كلمور\"", "\"كلمور\""},
        {"18446744073709551615", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"{\"a\":{\"k\":1},\"b\":{\"k\":2},\"k\":3}", "{\"a\":{\"k\":1},\"b\":{\"k\":2},\"k\":3}"},  // a key once per object
        {"\"a\\u0000b\"", "\"a\\u0000b\""},  // an escaped NUL is a character like any other
    };
    for (const Case& c : cases) {
        std::string error;
        const auto value = ParseJson(c.text, kDefaultJsonDepth, &error);
        ASSERT_TRUE(value.has_value()) << c.text << ": " << error;
        EXPECT_EQ(value->dump(), c.dumped) << c.text;
    }
}

TEST(ParseJsonTest, RefusesBadTextWithOneLineNamingTheByte) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // The position is the byte where reading failed: in "[1,]" the bracket that should not be
    // there is byte 4. When the text runs out, it is one past the end, so "nul" gives 4 and empty
    // text gives 1. The words after the position are those of nlohmann, so a library update that
    // rewords them shows up here.
    const Case cases[] = {
        {"", "invalid JSON at byte 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or "
             "a literal"},
        {"[1,]", "invalid JSON at byte 4: syntax error while parsing value - unexpected ']'; expected '[', '{', or a "
                 "literal"},
        {"[1 2]", "invalid JSON at byte 4: syntax error while parsing array - unexpected number literal; expected ']'"},
        {"{\"a\":}", "invalid JSON at byte 6: syntax error while parsing value - unexpected '}'; expected '[', '{', or "
                     "a literal"},
        {"[1]]", "invalid JSON at byte 4: syntax error while parsing value - unexpected ']'; expected end of input"},
        {"nul", "invalid JSON at byte 4: syntax error while parsing value - invalid literal; last read: 'nul'"},
        {"1e400", "invalid JSON at byte 5: number overflow parsing '1e400'"},
        {"\"ab\xFF\"", "invalid JSON at byte 4: syntax error while parsing value - invalid string: ill-formed UTF-8 "
                       "byte"},
        {"\"\\uD800\"", "invalid JSON at byte 8: syntax error while parsing value - invalid string: surrogate "
                        "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\uD800\"'"},
        {"\"a\nb\"", "invalid JSON at byte 3: syntax error while parsing value - invalid string: control character "
                     "U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"a<U+000A>'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, kDefaultJsonDepth, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ParseJsonTest, ANulByteOrARepeatedKeyIsRefusedWhereTheParserWouldStopOrPick) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // The sv suffix keeps the full length of the literal; a string_view made from a plain pointer
    // would end at the first NUL and hide the very byte under test. {"a":1} takes seven bytes, so
    // the NUL after it is byte 8.
    const Case cases[] = {
        // nlohmann ends the text at a NUL, so what follows one would pass unread.
        {"{\"a\":1}\0{\"b\":2}"sv, "invalid JSON at byte 8: a NUL byte"},
        {"{\"a\":1}\0"sv, "invalid JSON at byte 8: a NUL byte"},
        {"[1,\0 2]"sv, "invalid JSON at byte 4: a NUL byte"},
        {"\"a\0b\""sv, "invalid JSON at byte 3: a NUL byte"},
        // Whichever value a reader keeps, the other is lost.
        {"{\"a\":1,\"a\":2}", "invalid JSON: the key \"a\" comes twice in one object"},
        {"[{\"x\":{\"b\":true,\"b\":false}}]", "invalid JSON: the key \"b\" comes twice in one object"},
        {"{\"قطة\":1,\"قطة\":1}", "invalid JSON: the key \"قطة\" comes twice in one object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, kDefaultJsonDepth, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // The ordered reader must refuse the same texts in the same words.
        EXPECT_FALSE(ParseOrderedJson(c.text, kDefaultJsonDepth, &error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// An ordered object stores its members in a list and finds a key by walking it. Comparing each of
// 50,000 keys with all those before it would take about 1.25 billion comparisons, so the check for
// repeats needs a faster way than that.
TEST(ParseJsonTest, ManyKeysOfAnOrderedObjectAreCheckedQuickly) {
    std::string text = "{";
    // The closing brace is left off so that the text can be finished in two ways below: as it
    // stands, and with "49999" added a second time.
    for (int i = 0; i < 50'000; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto parsed = ParseOrderedJson(text + "}", kDefaultJsonDepth, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->size(), 50'000u);
    EXPECT_FALSE(ParseOrderedJson(text + ",\"49999\":1}", kDefaultJsonDepth, &error));
    EXPECT_EQ(error, "invalid JSON: the key \"49999\" comes twice in one object");
    // The limit covers both parses together, the accepted one and the refused one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ParseJsonTest, ALongBadTokenIsLeftOutOfTheMessage) {
    // The opening quote is byte 1 and the letters fill bytes 2 to 100001, which puts the control
    // character at byte 100002. The short cases end with the text last read; here that part would
    // repeat the whole token, so the message stops before it.
    const std::string text = "\"" + std::string(100000, 'x') + "\x01\"";
    std::string error;
    EXPECT_FALSE(ParseJson(text, kDefaultJsonDepth, &error).has_value());
    EXPECT_EQ(error, "invalid JSON at byte 100002: syntax error while parsing value - invalid string: control "
                     "character U+0001 (SOH) must be escaped to \\u0001");
}

TEST(ParseJsonTest, TheOrderedFormKeepsTheMembersInTheTextsOrderAndTheSameDepthLimit) {
    std::string error;
    const auto ordered = ParseOrderedJson(R"({"zeta": 1, "alpha": {"y": [1, {"b": 2, "a": 3}], "x": 0}, "mid": null})",
                                          8, &error);
    ASSERT_TRUE(ordered) << error;
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    // The order holds at inner levels too: "y" stays before "x", and "b" before "a" in the object
    // inside the array.
    EXPECT_EQ(ordered->dump(), R"({"zeta":1,"alpha":{"y":[1,{"b":2,"a":3}],"x":0},"mid":null})");
    // The brackets are balanced, so depth is the only reason to refuse this text.
    EXPECT_FALSE(ParseOrderedJson(std::string(100, '[') + std::string(100, ']'), 64, &error));
    EXPECT_EQ(error, "invalid JSON: nesting deeper than 64 levels");
}

TEST(ParseJsonTest, NestingIsLimitedForArraysAndObjectsAlike) {
    std::string error;
    // The limit is inclusive: three containers open at once pass with a limit of 3.
    EXPECT_TRUE(ParseJson("[[[1]]]", 3, &error).has_value()) << error;
    EXPECT_TRUE(ParseJson("{\"a\":{\"b\":{\"c\":1}}}", 3, &error).has_value()) << error;
    // A bare value opens no container, so it passes even with a limit of 0, where "[]" is already
    // refused.
    EXPECT_TRUE(ParseJson("7", 0, &error).has_value()) << error;

    // Arrays and objects count towards one shared depth: [{"a":[{}]}] has two of each, four levels
    // against a limit of 3. An empty innermost container counts like a full one.
    const std::pair<std::string_view, size_t> refused[] = {
        {"[[[[1]]]]", 3}, {"{\"a\":{\"b\":{\"c\":{}}}}", 3}, {"[{\"a\":[{}]}]", 3}, {"[]", 0}};
    for (const auto& [text, depth] : refused) {
        EXPECT_FALSE(ParseJson(text, depth, &error).has_value()) << text;
        EXPECT_EQ(error, "invalid JSON: nesting deeper than " + std::to_string(depth) + " levels") << text;
    }
}

TEST(ParseJsonTest, AMillionLevelsAreRefusedQuicklyWithoutCrashing) {
    // Neither text is ever closed, yet the expected message is about depth and not about an
    // unexpected end, so the depth limit has to take effect before the end of the text is judged.
    std::string arrays(1'000'000, '[');
    std::string objects;
    for (int i = 0; i < 1'000'000; ++i) objects += "{\"a\":";
    for (const std::string* text : {&arrays, &objects}) {
        // The clock starts anew for each text, so the longer one, five bytes a level, gets its own
        // full second.
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        EXPECT_FALSE(ParseJson(*text, kDefaultJsonDepth, &error).has_value());
        EXPECT_EQ(error, "invalid JSON: nesting deeper than 64 levels");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

}  // namespace
}  // namespace engine
