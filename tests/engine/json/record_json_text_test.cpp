// ToJsonText writes its text directly; the text must stay byte for byte what the json value path (ToJson, then
// nlohmann's dump) gives, since saves already on disk were written that way and unchanged saves are skipped by
// comparing texts.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/RecordJson.h"
#include "tests/support/Widths.h"

namespace kalimor_text_test {

// Both names sit at the ends of int8_t, so the sign has to survive the step from enum to number.
enum class Small : int8_t { Low = -128, High = 127 };
// Top is 18446744073709551615, which would come out as -1 if the writer went through a signed
// 64-bit integer.
enum class Wide : uint64_t { Top = std::numeric_limits<uint64_t>::max() };

// The shared widths, with the integer kinds the fixed-width names leave out and enums at their edges.
struct Widths : test::Widths {
    // int64_t is an alias for long on some platforms and long long on others, so the remaining one
    // is a distinct type even at the same width.
    long long ll = 0;
    unsigned long ul = 0;
    Small small = Small::Low;
    Wide wide = Wide::Top;
};
// The inherited fields are listed together with the new ones, so one record takes all of them
// through both paths.
KALIMOR_RECORD(Widths, i8, u8, i16, u16, i32, u32, i64, u64, ll, ul, f, d, small, wide);

struct Entry {
    int32_t levelIndex = 0;
    bool wonLevel = false;
};
KALIMOR_RECORD(Entry, levelIndex, wonLevel);

// Combines the shapes a writer has to nest: lists of lists, lists of records, and optionals around
// a string, a record, a float and a list. It needs no operator==, because the tests here compare
// texts.
struct Mixed {
    std::string text;
    std::vector<std::string> words;
    std::optional<std::string> note;
    std::optional<Entry> current;
    std::vector<Entry> entries;
    std::vector<std::vector<int>> grid;
    std::vector<bool> flags;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::optional<float> maybeFloat;
    std::optional<std::vector<Widths>> widths;
};
KALIMOR_RECORD(Mixed, text, words, note, current, entries, grid, flags, floats, doubles, maybeFloat, widths);

}  // namespace kalimor_text_test

namespace engine {
namespace {

using kalimor_text_test::Entry;
using kalimor_text_test::Mixed;
using kalimor_text_test::Small;
using kalimor_text_test::Wide;
using kalimor_text_test::Widths;

// The text as it was written before the direct writer: the json value, dumped.
template <Record T>
std::string ReferenceText(const T& record) {
    // The arguments must match the form of the direct writer: -1 gives compact text, false keeps
    // UTF-8 unescaped, and replace turns broken bytes into U+FFFD where the default handler would
    // throw.
    return ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <class T>
constexpr T Min() {
    // For floating types this is the smallest positive normal value, about 1.18e-38 for float, not
    // the most negative one.
    return std::numeric_limits<T>::min();
}
template <class T>
constexpr T Max() {
    return std::numeric_limits<T>::max();
}

TEST(RecordJsonTextTest, NumbersAtTheEdgesOfEveryWidthMatchTheJsonValuePath) {
    // Includes both zeros, non-finite values, subnormals and powers of ten near which formatters
    // tend to switch between plain digits and an exponent. Some literals are not representable:
    // 123456789.0f is really 123456792, and 9007199254740993.0 below is really 9007199254740992.
    const std::vector<float> floats = {0.1f, 1e-45f, 3.4028235e38f, -0.0f, 0.0f, kFloatNaN, kFloatInf, -kFloatInf,
                                       Min<float>(), 1.0f, -1.5f, 16777216.0f, 1e7f, 1e-5f, 123456789.0f, 2.5e-38f,
                                       std::nextafter(1.0f, 2.0f), 1e15f, 1e16f, 1e21f};
    const std::vector<double> doubles = {0.1, 5e-324, Max<double>(), -0.0, 0.0, kNaN, -kNaN, kInf, -kInf,
                                         Min<double>(), 1.0 / 3.0, 1e15, 1e16, 1e17, 123456789012345678.0, 1e-4,
                                         1e-5, 9007199254740993.0, 9223372036854775808.0, 1e300, -2.2250738585072e-308,
                                         std::nextafter(1.0, 2.0), 4.35, 0.3};
    // The inner braces fill the inherited test::Widths; the values after them are ll, ul, small
    // and wide.
    std::vector<Widths> table = {
        Widths{},
        Widths{{Min<int8_t>(), Max<uint8_t>(), Min<int16_t>(), Max<uint16_t>(), Min<int32_t>(), Max<uint32_t>(),
                Min<int64_t>(), Max<uint64_t>(), 0.1f, 0.1},
               Min<long long>(), Max<unsigned long>(), Small::Low, Wide::Top},
        Widths{{Max<int8_t>(), 0, Max<int16_t>(), 0, Max<int32_t>(), 0, Max<int64_t>(), 0, -0.0f, -0.0},
               Max<long long>(), 0, Small::High, Wide{0}},
        Widths{{-1, 1, -1, 1, -1, 1, -1, 1, 1e-45f, 5e-324}, -1, 1, Small{0}, Wide{42}},
    };
    // The remainder wraps the shorter list so that no value of the longer one is left out: with 20
    // floats and 24 doubles, round 20 pairs the first float with the 21st double.
    for (size_t i = 0; i < std::max(floats.size(), doubles.size()); ++i) {
        Widths w;
        w.f = floats[i % floats.size()];
        w.d = doubles[i % doubles.size()];
        table.push_back(w);
    }
    for (const Widths& w : table) EXPECT_EQ(ToJsonText(w), ReferenceText(w));

    // The same numbers again as list elements, inside an optional and in a list of records, where
    // separators and nesting come into play.
    Mixed lists;
    lists.floats = floats;
    lists.doubles = doubles;
    lists.maybeFloat = kFloatNaN;
    lists.widths = table;
    EXPECT_EQ(ToJsonText(lists), ReferenceText(lists));
}

TEST(RecordJsonTextTest, TextsEscapeAndReplaceExactlyAsTheJsonValuePath) {
    using namespace std::string_literals;
    // Decoders can differ in how many replacement characters a broken sequence gets, so the table
    // has many ways to break one. The s suffix keeps the bytes after a NUL. Literals are split
    // where the next letter is a hex digit: "\xC2A" would be read as a single escape.
    const std::vector<std::string> texts = {
        "",
        "plain ascii",
        "كلمور قطة",
        "emoji \xF0\x9F\x98\x80 and \xE2\x82\xAC and \xC2\xA9",
        "quote \" backslash \\ slash / end",
        "\b\t\n\f\r",
        "\x01\x02\x1F\x7F\x1B",
        "nul\0inside"s,
        "\0"s,
        "\xFF",                                 // never used in UTF-8
        "ok\xFFok",
        "\x80\xBF",                             // stray continuations, one replacement each
        "\xC0\xAF",                             // overlong lead
        "\xC1\xBF",
        "\xC2",                                 // cut short at the end
        "\xE2\x82",
        "\xF0\x9F\x98",
        "\xC2" "A",                             // broken by ASCII, which stays
        "\xE2\x82" "\"",                        // broken by a quote, which is escaped
        "\xE0\x80\x80",                         // overlong three-byte form
        "\xE0\xA0\x80",                         // smallest three-byte form
        "\xED\xA0\x80",                         // a surrogate
        "\xED\x9F\xBF",                         // just below the surrogates
        "\xEF\xBF\xBF\xEF\xBF\xBD",
        "\xF0\x8F\xBF\xBF",                     // overlong four-byte form
        "\xF0\x90\x80\x80",                     // smallest four-byte form
        "\xF4\x8F\xBF\xBF",                     // U+10FFFF
        "\xF4\x90\x80\x80",                     // past U+10FFFF
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xE2\x82\xE2\x82\xAC",                 // a broken sequence then a whole one
        "\xF0\x9F\xF0\x9F\x98\x80\x80",
        "a\xC3\xA9\xCC\x81z",                   // combining accent
        "\xEF\xBB\xBF" "bom",
    };
    Mixed each;
    for (const std::string& text : texts) {
        each.text = text;
        each.note = text;
        // The byte count helps identify a failing text that is unprintable or contains a NUL.
        EXPECT_EQ(ToJsonText(each), ReferenceText(each)) << "text of " << text.size() << " bytes: " << text;
    }
    Mixed all;
    all.words = texts;
    EXPECT_EQ(ToJsonText(all), ReferenceText(all));
}

TEST(RecordJsonTextTest, EmptyAndNestedShapesMatchTheJsonValuePath) {
    // Absent and empty must stay apart: a missing note is null but an empty one is "", and widths
    // without a value is null but an empty list is []. A grid with one empty row is likewise not
    // an empty grid.
    const std::vector<Mixed> table = {
        Mixed{},
        Mixed{"", {""}, std::nullopt, Entry{}, {}, {{}}, {}, {}, {}, std::nullopt, std::vector<Widths>{}},
        Mixed{"x", {}, "", Entry{-7, true}, {{1, true}, {2, false}}, {{}, {1, -2, 3}, {}}, {true, false}, {}, {},
              -0.0f, std::vector<Widths>{Widths{}, Widths{}}},
    };
    for (const Mixed& m : table) EXPECT_EQ(ToJsonText(m), ReferenceText(m));
}

TEST(RecordJsonTextTest, ReusedBufferGivesTheSameText) {
    Mixed m;
    m.words = {"long enough to leave capacity behind", "\xFF"};
    // This text is longer than the one written into it next, so any leftover characters would
    // show.
    std::string buffer = ToJsonText(m);
    const std::string expected = ReferenceText(Entry{3, true});
    EXPECT_EQ(ToJsonText(Entry{3, true}, std::move(buffer)), expected);
}

// Random bit patterns for every number (NaN payloads, subnormals, infinities included) and random byte strings
// leaning on the bytes where UTF-8 decoding turns; a fixed seed, so a failure repeats.
TEST(RecordJsonTextTest, RandomRecordsMatchTheJsonValuePath) {
    // The standard fixes this generator's sequence, and plain remainders are used instead of
    // library distributions, whose results may vary. The lambdas share its state, so adding or
    // removing a draw changes every later record.
    std::mt19937_64 random(20240611);
    auto bits = [&] { return random(); };
    auto below = [&](uint64_t n) { return static_cast<size_t>(random() % n); };
    // The explicit length is needed because the literal starts with a NUL and would otherwise give
    // an empty string. Bytes such as 8F, 90, 9F and A0 bound what may follow the leads F4, F0, ED
    // and E0.
    const std::string interesting = std::string("\0\x01\x1F \"\\/aZ\x7F", 11) +
                                    "\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1\xEC\xED\xEE\xEF\xF0\xF1\xF3"
                                    "\xF4\xF5\xFE\xFF";
    auto text = [&] {
        std::string s(below(12), ' ');
        // About one byte in four is fully random; the others come from the chosen set.
        for (char& c : s) c = below(4) == 0 ? static_cast<char>(bits()) : interesting[below(interesting.size())];
        return s;
    };
    auto widths = [&] {
        Widths w;
        w.i8 = static_cast<int8_t>(bits());
        w.u8 = static_cast<uint8_t>(bits());
        w.i16 = static_cast<int16_t>(bits());
        w.u16 = static_cast<uint16_t>(bits());
        w.i32 = static_cast<int32_t>(bits());
        w.u32 = static_cast<uint32_t>(bits());
        // A random shift varies the number of digits: a shift of 60 leaves 0 to 15, while
        // unshifted values would nearly all be close to full length.
        w.i64 = static_cast<int64_t>(bits() >> below(64));
        w.u64 = bits() >> below(64);
        w.ll = static_cast<long long>(bits());
        w.ul = static_cast<unsigned long>(bits());
        w.f = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        w.d = std::bit_cast<double>(bits());
        // Values without a name are valid here, because the enum has a fixed underlying type.
        w.small = static_cast<Small>(static_cast<int8_t>(bits()));
        w.wide = static_cast<Wide>(bits());
        return w;
    };
    for (int round = 0; round < 3000; ++round) {
        Mixed m;
        m.text = text();
        // Counting down draws the length once; a draw in the loop condition would be repeated on
        // each pass.
        for (size_t i = below(4); i > 0; --i) m.words.push_back(text());
        if (below(2)) m.note = text();
        if (below(2)) m.current = Entry{static_cast<int32_t>(bits()), below(2) == 0};
        for (size_t i = below(4); i > 0; --i) m.entries.push_back({static_cast<int32_t>(bits()), below(2) == 0});
        for (size_t i = below(3); i > 0; --i) m.grid.push_back(std::vector<int>(below(3), static_cast<int>(bits())));
        for (size_t i = below(3); i > 0; --i) m.flags.push_back(below(2) == 0);
        for (size_t i = below(3); i > 0; --i) m.floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits())));
        for (size_t i = below(3); i > 0; --i) m.doubles.push_back(std::bit_cast<double>(bits()));
        if (below(2)) m.maybeFloat = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        // Builds zero to two copies of one random record, so an optional holding an empty list
        // occurs as well.
        if (below(2)) m.widths.emplace(below(3), widths());
        const std::string reference = ReferenceText(m);
        // Stops at the first mismatch; the round number and the fixed seed lead back to the same
        // record.
        ASSERT_EQ(ToJsonText(m), reference) << "round " << round;
    }
}

}  // namespace
}  // namespace engine
