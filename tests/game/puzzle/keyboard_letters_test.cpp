/*
 * Checks how the keys of a round are filled and how high their labels sit. The keyboard is random,
 * so these tests sweep many seeds and check rules that must hold whatever was drawn: the answer's
 * letters are present once per use, fillers come from the alphabet, and an answer letter is on the
 * last key. A fresh generator is made per seed, so a failure can be repeated from the seed it
 * prints.
 */
#include "game/puzzle/KeyboardLetters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "game/puzzle/Alphabet.h"

namespace game {
namespace {

using ::testing::UnorderedElementsAreArray;

// Also passed by name to std::all_of below, so it has to stay callable with a single letter.
bool InAlphabet(char16_t letter) {
    const auto& alphabet = DefaultAlphabet();
    return std::find(alphabet.begin(), alphabet.end(), letter) != alphabet.end();
}

// Removes the answer's letters from the keyboard once each; what is left are the fillers. False when a letter of the
// answer is missing.
bool TakeAnswer(std::vector<char16_t>& keys, std::u16string_view answer) {
    for (char16_t letter : answer) {
        auto it = std::find(keys.begin(), keys.end(), letter);
        if (it == keys.end()) return false;
        // Erasing one key per letter makes repeats count: "بابا" needs two keys with ب. When the
        // function returns false, the keys found so far are already gone from the vector.
        keys.erase(it);
    }
    return true;
}

// Ten letters take up the ten keys, so the result must be exactly the answer's letters, repeats
// included.
TEST(KeyboardLetters, TenLetterAnswerIsShuffledWithoutFillers) {
    const std::u16string answer = u"\u0643\u0644\u0628\u0628\u0627\u0628\u0645\u0646\u0647\u064A";
    // Collected over the seeds, because a single fair shuffle may happen to return the original
    // order.
    bool reordered = false;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random random(seed);
        const std::vector<char16_t> keys = ShuffledKeyboardLetters(answer, DefaultAlphabet(), random);
        ASSERT_THAT(keys, UnorderedElementsAreArray(answer.begin(), answer.end())) << "seed " << seed;
        // This form of std::equal takes its length from the keys alone; the assertion above has
        // already made sure that the answer is as long.
        reordered |= !std::equal(keys.begin(), keys.end(), answer.begin());
    }
    EXPECT_TRUE(reordered) << "twenty seeds never changed the order";
}

TEST(KeyboardLetters, OneLetterAnswerIsAlwaysOnTheLastKey) {
    const std::u16string answer = u"\u0629";  // teh marbuta: a letter the filler table does not hold
    std::vector<char16_t> fillersSeen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random random(seed);
        const std::vector<char16_t> keys = ShuffledKeyboardLetters(answer, DefaultAlphabet(), random);
        // Checked before back(), which is undefined on an empty vector.
        ASSERT_EQ(keys.size(), kKeyboardKeys);
        ASSERT_EQ(keys.back(), answer[0]) << "seed " << seed;
        // The first nine keys are fillers. Over 200 seeds that makes 1800 draws for 28 letters.
        for (size_t j = 0; j + 1 < keys.size(); ++j) {
            ASSERT_TRUE(InAlphabet(keys[j])) << "seed " << seed << " key " << j;
            fillersSeen.push_back(keys[j]);
        }
    }
    // std::unique drops only neighbouring repeats, hence the sort before it.
    std::sort(fillersSeen.begin(), fillersSeen.end());
    fillersSeen.erase(std::unique(fillersSeen.begin(), fillersSeen.end()), fillersSeen.end());
    EXPECT_EQ(fillersSeen.size(), DefaultAlphabet().size()) << "1800 fillers should reach every letter";
}

TEST(KeyboardLetters, RepeatedLettersGetOneKeyEach) {
    const std::u16string answer = u"\u0628\u0627\u0628\u0627";  // بابا
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random random(seed);
        std::vector<char16_t> keys = ShuffledKeyboardLetters(answer, DefaultAlphabet(), random);
        ASSERT_EQ(keys.size(), kKeyboardKeys);
        // Has to come before TakeAnswer, which erases keys and so changes what back() returns.
        EXPECT_TRUE(answer.find(keys.back()) != std::u16string::npos) << "a filler after the last letter, seed " << seed;
        ASSERT_TRUE(TakeAnswer(keys, answer)) << "seed " << seed;
        // Ten keys less four answer letters leaves six fillers.
        EXPECT_EQ(keys.size(), kKeyboardKeys - answer.size());
        EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), InAlphabet));
    }
}

TEST(KeyboardLetters, TheSameSeedReplaysTheSameKeyboard) {
    const std::u16string answer = u"\u0642\u0637";
    // Two generators with equal seeds; a shared one would already have moved on by the second
    // call.
    engine::Random first(42), second(42);
    EXPECT_EQ(ShuffledKeyboardLetters(answer, DefaultAlphabet(), first),
              ShuffledKeyboardLetters(answer, DefaultAlphabet(), second));
}

// With an empty alphabet the result has two keys and not ten, so a caller cannot rely on a fixed
// size.
TEST(KeyboardLetters, NoAlphabetMeansNoFillers) {
    engine::Random random(3);
    EXPECT_THAT(ShuffledKeyboardLetters(u"\u0642\u0637", {}, random), UnorderedElementsAreArray({u'\u0642', u'\u0637'}));
}

// The offset is a base of 8 plus the letter's entry in the table: 8 + 5 = 13 for kaf. A letter
// outside the alphabet, such as U+0629, gets the bare 8.
TEST(LabelOffset, FollowsTheAlphabetTable) {
    const auto& alphabet = DefaultAlphabet();
    const auto& offsets = DefaultHeightOffsets();
    ASSERT_EQ(alphabet.size(), 28u);
    ASSERT_EQ(offsets.size(), 28u);
    struct Case {
        char16_t letter;
        float y;
    };
    for (const Case& c : {Case{u'\u0643', 13}, Case{u'\u0627', 8}, Case{u'\u0629', 8}, Case{u'\u062C', 21},
                          Case{u'\u0631', 20}, Case{u'\u064A', 21}, Case{u'\u0628', 18}})
        EXPECT_EQ(LabelOffset(c.letter, alphabet, offsets), c.y) << static_cast<int>(c.letter);
    // An authored offsets table shorter than the alphabet lifts the letters it does not reach by nothing.
    EXPECT_EQ(LabelOffset(u'\u064A', alphabet, std::vector<int32_t>{0, 10}), 8);
}

}  // namespace
}  // namespace game
