/*
 * Checks the JSON text that KALIMOR_RECORD types write and how it is read back, using the local
 * records and the shared Widths. The tests go through ToJsonText and FromJsonText, except the
 * last, which compares the two json value types through ToJson and FromJson. A read fills a record
 * that already exists, so several tests give it contents first, to show what is overwritten, what
 * is kept, and that a failed read changes nothing. Records are compared with operator==, and
 * PrintTo shows a mismatch as JSON.
 */
#include "engine/json/RecordJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Widths.h"

namespace kalimor_test {

// An enum is stored as its underlying integer: Angry is written as 7, and the uint8_t base gives
// the range [0, 255] reported for 256 and -1.
enum class Mood : uint8_t { Calm = 0, Angry = 7 };

struct Item {
    int32_t levelIndex = 0;
    bool wonLevel = false;
    bool operator==(const Item&) const = default;
};
KALIMOR_RECORD(Item, levelIndex, wonLevel);

// Field order is deliberately not alphabetical: the written keys must follow it.
struct SaveLike {
    std::string name = "كلمور";
    int coins = 250;
    bool isSoundOn = true;
    std::vector<Item> items;
    // Widened to double this would print as 0.10000000149011612, so the expected 0.1 shows that
    // the digits are chosen for float precision.
    float volume = 0.1f;
    double ratio = 1.0 / 3.0;
    // An empty optional is still written, as null, so the key does not disappear from the text.
    std::optional<int64_t> best;
    Mood mood = Mood::Angry;
    std::vector<std::string> words;
    bool operator==(const SaveLike&) const = default;
};
KALIMOR_RECORD(SaveLike, name, coins, isSoundOn, items, volume, ratio, best, mood, words);

struct Nested {
    std::optional<Item> maybe;
    std::vector<std::vector<Item>> grid;
    // std::vector<bool> hands out proxy objects instead of bool references, so it needs its own
    // check beside the other lists.
    std::vector<bool> flags;
    bool operator==(const Nested&) const = default;
};
KALIMOR_RECORD(Nested, maybe, grid, flags);

// Failures show the record as its JSON text.
template <engine::Record T>
void PrintTo(const T& record, std::ostream* out) {
    *out << engine::ToJsonText(record);
}

}  // namespace kalimor_test

namespace engine {
namespace {

using kalimor_test::Item;
using kalimor_test::Mood;
using kalimor_test::Nested;
using kalimor_test::SaveLike;
using test::Widths;

TEST(RecordJsonTest, WritesCompactUtf8TextWithFieldsInDeclarationOrder) {
    SaveLike save;
    save.items = {{3, true}, {12, false}};
    // The second word covers the quote, backslash and newline escapes in one string.
    save.words = {"قطة", "a\"b\\c\n"};
    EXPECT_EQ(ToJsonText(save),
              "{\"name\":\"كلمور\",\"coins\":250,\"isSoundOn\":true,"
              "\"items\":[{\"levelIndex\":3,\"wonLevel\":true},{\"levelIndex\":12,\"wonLevel\":false}],"
              "\"volume\":0.1,\"ratio\":0.3333333333333333,\"best\":null,\"mood\":7,"
              "\"words\":[\"قطة\",\"a\\\"b\\\\c\\n\"]}");
    EXPECT_EQ(ToJsonText(Item{}), "{\"levelIndex\":0,\"wonLevel\":false}");
}

TEST(RecordJsonTest, EveryValueReadsBackExactly) {
    SaveLike save;
    save.name = "نص عربي \xF0\x9F\x98\x80";
    save.coins = std::numeric_limits<int>::min();
    save.items = {{1, true}, {std::numeric_limits<int32_t>::max(), false}};
    save.volume = std::numeric_limits<float>::max();
    save.ratio = 5e-324;
    save.best = std::numeric_limits<int64_t>::min();
    // Differs from the default Angry, so a read that skipped the field would fail the comparison.
    save.mood = Mood::Calm;
    save.words = {"", "x"};
    const std::string text = ToJsonText(save);

    SaveLike back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back, save);
    EXPECT_EQ(ToJsonText(back), text);

    // Both ends of the integer widths. The uint64_t maximum would be lost through a signed integer
    // or a double, and 1e-45f rounds to the smallest subnormal float.
    Widths widths{-128, 255, -32768, 65535, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(),
                  std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(), 1e-45f, -0.0};
    Widths widthsBack;
    ASSERT_TRUE(FromJsonText(ToJsonText(widths), widthsBack, &error)) << error;
    EXPECT_EQ(widthsBack, widths);

    Nested nested{Item{4, true}, {{}, {{1, false}, {2, true}}}, {true, false, true}};
    Nested nestedBack;
    ASSERT_TRUE(FromJsonText(ToJsonText(nested), nestedBack, &error)) << error;
    EXPECT_EQ(nestedBack, nested);
    EXPECT_EQ(ToJsonText(nested), "{\"maybe\":{\"levelIndex\":4,\"wonLevel\":true},"
                                  "\"grid\":[[],[{\"levelIndex\":1,\"wonLevel\":false},{\"levelIndex\":2,"
                                  "\"wonLevel\":true}]],\"flags\":[true,false,true]}");
}

TEST(RecordJsonTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    SaveLike save;
    std::string error;
    // The unknown key holds an object with a list inside, so a whole nested value has to be
    // skipped. List elements missing keys start from Item's defaults: {} becomes {0, false}.
    ASSERT_TRUE(FromJsonText(R"({"coins":5,"future":{"x":[1,2]},"items":[{"levelIndex":2},{}]})", save, &error))
        << error;
    SaveLike expected;
    expected.coins = 5;
    expected.items = {{2, false}, {0, false}};
    EXPECT_EQ(save, expected);

    // Keys absent from the text keep what the record already held, not just the type's defaults.
    SaveLike held;
    held.name = "held";
    held.best = 9;
    ASSERT_TRUE(FromJsonText(R"({"best":10})", held, &error)) << error;
    EXPECT_EQ(held.name, "held");
    EXPECT_EQ(held.best, 10);
    // For an optional field null is a value and empties it, whereas the same null in the plain
    // integer coins is an error.
    ASSERT_TRUE(FromJsonText(R"({"best":null})", held, &error)) << error;
    EXPECT_EQ(held.best, std::nullopt);
}

TEST(RecordJsonTest, WrongValuesAreReportedWithTheirPathAndLeaveTheRecordUntouched) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // Paths join field names with dots and count list positions from zero, so the third item's
    // field is items[2].levelIndex; a wrong top-level value has no path. Parse errors count bytes
    // from one: in {"coins":} the unexpected brace is the tenth. A number written with an exponent
    // is held as floating point, which is why -3e9 is reported as -3000000000.0.
    const Case cases[] = {
        {R"({"items":[{"levelIndex":1},{"levelIndex":2},{"levelIndex":"3"}]})",
         "items[2].levelIndex: expected integer, got string"},
        {R"({"coins":2.5})", "coins: expected integer, got number 2.5"},
        {R"({"coins":3000000000})", "coins: expected integer in [-2147483648, 2147483647], got integer 3000000000"},
        {R"({"coins":-3e9})", "coins: expected integer in [-2147483648, 2147483647], got number -3000000000.0"},
        {R"({"coins":null})", "coins: expected integer, got null"},
        {R"({"isSoundOn":1})", "isSoundOn: expected boolean, got integer"},
        {R"({"name":["x"]})", "name: expected string, got array"},
        {R"({"items":{}})", "items: expected array, got object"},
        {R"({"items":[5]})", "items[0]: expected object, got integer"},
        {R"({"items":[{"wonLevel":"yes"}]})", "items[0].wonLevel: expected boolean, got string"},
        {R"({"mood":256})", "mood: expected integer in [0, 255], got integer 256"},
        {R"({"mood":-1})", "mood: expected integer in [0, 255], got integer -1"},
        {R"({"volume":1e300})", "volume: expected number within float range, got number 1e+300"},
        {R"({"volume":"loud"})", "volume: expected number, got string"},
        {R"({"best":true})", "best: expected integer, got boolean"},
        {R"({"words":["a",2]})", "words[1]: expected string, got integer"},
        {R"([])", "expected object, got array"},
        {R"("SaveData")", "expected object, got string"},
        // The good fields before the bad one must not leak into the record either.
        {R"({"name":"changed","coins":1,"items":[{"levelIndex":1}],"words":[7]})", "words[0]: expected string, got integer"},
        {R"({"coins":})", "invalid JSON at byte 10: syntax error while parsing value - unexpected '}'; expected '[', "
                          "'{', or a literal"},
    };
    for (const Case& c : cases) {
        SaveLike save;
        // Neither value is a default (coins starts at 250, items empty), so a record reset to
        // defaults would not pass for one left untouched.
        save.coins = 99;
        save.items = {{8, true}};
        const SaveLike before = save;
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, save, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(save, before) << c.text;
    }
}

TEST(RecordJsonTest, IntegerFieldsAcceptWholeNumbersInRangeOfTheirWidth) {
    struct Case {
        std::string_view text;
        bool accepted;
    };
    // What counts is the value, not its spelling: 1e2 is 100 and fits u8, while 1e-1 is not whole.
    // Floats are judged after rounding: 3.4028235e38 as a double lies slightly above the largest
    // float, 3.4028234663852886e38, yet rounds to it and must be accepted, or the largest float
    // could not read back its own text.
    const Case cases[] = {
        {R"({"i8":-128,"u8":255,"i16":32767,"u16":0})", true},
        {R"({"i8":-129})", false},
        {R"({"i8":128})", false},
        {R"({"u8":-1})", false},
        {R"({"u16":65536})", false},
        {R"({"u32":4294967295,"i32":-2147483648})", true},
        {R"({"u32":4294967296})", false},
        {R"({"i64":-9223372036854775808,"u64":18446744073709551615})", true},
        {R"({"u64":18446744073709551616})", false},  // past uint64: parsed as a float, still out of range
        {R"({"i64":9.3e18})", false},
        {R"({"i64":-9.223372036854775808e18})", true},  // exactly -2^63
        {R"({"i32":3.0,"u8":1e2})", true},              // whole numbers written with a fraction part or exponent
        {R"({"i32":1e-1})", false},
        {R"({"u64":-0.5})", false},
        {R"({"f":-3.4028234663852886e38,"d":1.7976931348623157e308})", true},
        {R"({"f":3.5e38})", false},
        {R"({"f":3.4028235e38})", true},  // the shortest text of the largest float
        {R"({"f":3.4028235677973366e38})", false},  // halfway to the next power of two rounds to infinity
    };
    for (const Case& c : cases) {
        Widths widths;
        std::string error;
        EXPECT_EQ(FromJsonText(c.text, widths, &error), c.accepted) << c.text << ": " << error;
    }
    // The table checks acceptance alone; here the converted values are checked too, for numbers
    // that were parsed as floating point but land in integer fields.
    Widths widths;
    std::string error;
    ASSERT_TRUE(FromJsonText(R"({"i32":3.0,"u8":1e2,"i64":-9.223372036854775808e18})", widths, &error)) << error;
    EXPECT_EQ(widths.i32, 3);
    EXPECT_EQ(widths.u8, 100);
    EXPECT_EQ(widths.i64, std::numeric_limits<int64_t>::min());
}

TEST(RecordJsonTest, FloatsAreShortestAndNonFiniteValuesBecomeNullThatKeepsTheDefault) {
    Widths widths;
    widths.f = 0.1f;
    widths.d = 0.1;
    // Both fields print 0.1 although 0.1f and 0.1 are different numbers, since each gets the
    // fewest digits that identify it in its own type.
    EXPECT_EQ(ToJsonText(widths), R"({"i8":0,"u8":0,"i16":0,"u16":0,"i32":0,"u32":0,"i64":0,"u64":0,"f":0.1,"d":0.1})");

    // JSON has no spelling for infinity or NaN, so both are written as null.
    widths.f = std::numeric_limits<float>::infinity();
    widths.d = std::numeric_limits<double>::quiet_NaN();
    const std::string text = ToJsonText(widths);
    EXPECT_THAT(text, ::testing::EndsWith(R"("f":null,"d":null})"));

    Widths back;
    // Set before the read, so finding 2.5 afterwards shows that null was accepted and left the
    // field alone.
    back.f = 2.5f;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back.f, 2.5f);
}

TEST(RecordJsonTest, TextThatIsNotUtf8IsWrittenWithReplacementCharactersInsteadOfFailing) {
    SaveLike save;
    // The byte FF cannot occur in UTF-8. It becomes U+FFFD, the bytes EF BF BD, so the text parses
    // again, though the original byte is gone.
    save.name = "ok\xFFok";
    const std::string text = ToJsonText(save);
    EXPECT_THAT(text, ::testing::StartsWith("{\"name\":\"ok\xEF\xBF\xBDok\","));
    SaveLike back;
    std::string error;
    EXPECT_TRUE(FromJsonText(text, back, &error)) << error;
}

TEST(RecordJsonTest, OrderedAndPlainJsonValuesReadAlike) {
    SaveLike save;
    save.coins = 7;
    const nlohmann::ordered_json ordered = ToJson(save);
    SaveLike fromOrdered;
    SaveLike fromPlain;
    std::string error;
    ASSERT_TRUE(FromJson(ordered, fromOrdered, &error)) << error;
    // Plain nlohmann::json sorts its keys, so fromPlain is filled from an object whose keys are no
    // longer in field order; fields must be found by name.
    ASSERT_TRUE(FromJson(nlohmann::json::parse(ordered.dump()), fromPlain, &error)) << error;
    EXPECT_EQ(fromOrdered, save);
    EXPECT_EQ(fromPlain, save);
}

}  // namespace
}  // namespace engine
