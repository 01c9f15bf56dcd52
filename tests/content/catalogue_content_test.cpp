// Every shipped puzzle is one a player can finish: it loads through the game's loader, its picture is there, its
// letters are ones the keys show and fit the ten keys, and its messages are real text in one voice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "tests/content/ContentFiles.h"
#include "engine/random/Random.h"
#include "engine/text/Utf8.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/KeyboardLetters.h"

namespace content {
namespace {

using ::testing::HasSubstr;

// Letters the keyboard shows besides the 28 of its filler alphabet: hamza and its seats, teh marbuta, alef maksura.
constexpr std::u16string_view kLetterForms = u"\u0621\u0622\u0623\u0624\u0625\u0626\u0629\u0649";

bool KeyCanShow(char16_t letter) {
    const auto& alphabet = game::DefaultAlphabet();
    return std::find(alphabet.begin(), alphabet.end(), letter) != alphabet.end() ||
           kLetterForms.find(letter) != std::u16string_view::npos;
}

// Text a message must never carry: Latin letters or digits (an English default or a note), template braces.
bool LooksLikePlaceholder(const std::string& message) {
    return std::any_of(message.begin(), message.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '{' ||
               c == '}' || c == '%' || c == '_';
    });
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST(ShippedContent, EveryPuzzleLoadsHasItsPictureAndFitsTheKeyboard) {
    std::string error;
    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;
    EXPECT_GE(levels->size(), 150u);

    engine::Random random(7);
    std::set<std::string> answers;
    for (size_t i = 0; i < levels->size(); ++i) {
        const game::Level& level = (*levels)[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + level.correctName);
        EXPECT_TRUE(answers.insert(level.correctName).second) << "the answer is used twice";
        EXPECT_TRUE(std::filesystem::is_regular_file(::test::ShippedAssets() / "pictures" / (level.spriteName + ".svg")))
            << "no picture assets/pictures/" << level.spriteName << ".svg";

        const auto letters = level.AnswerLetters(&error);
        ASSERT_TRUE(letters) << error;
        EXPECT_GE(letters->size(), 2u);
        EXPECT_LE(letters->size(), game::kKeyboardKeys);
        for (char16_t letter : *letters)
            EXPECT_TRUE(KeyCanShow(letter)) << engine::CodePointName(letter) << " is not a letter the keys show";

        // The game's own keyboard for this answer: ten keys that hold every letter of the answer, repeats included.
        const std::vector<char16_t> keys = game::ShuffledKeyboardLetters(*letters, game::DefaultAlphabet(), random);
        EXPECT_EQ(keys.size(), game::kKeyboardKeys);
        std::map<char16_t, int> spare;
        for (char16_t key : keys) ++spare[key];
        for (char16_t letter : *letters) EXPECT_GE(--spare[letter], 0) << "too few keys carry a letter";
    }
}

TEST(ShippedContent, MessagesAreRealTextInOneVoice) {
    std::string error;
    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;

    std::set<std::string> loseForms;
    std::set<std::string> praises;
    for (size_t i = 0; i < levels->size(); ++i) {
        const game::Level& level = (*levels)[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + level.correctName);
        for (const std::string* message : {&level.correctMessage, &level.wrongMessage}) {
            EXPECT_FALSE(message->empty());
            EXPECT_FALSE(LooksLikePlaceholder(*message)) << *message;
            EXPECT_THAT(*message, HasSubstr(level.correctName));
        }
        // The lose message: one template for every puzzle, the answer its only variable part.
        loseForms.insert(Replace(level.wrongMessage, level.correctName, "<answer>"));
        // The win message: a word of praise, then "it is ..." with the pronoun of the word's gender.
        const size_t bang = level.correctMessage.find("! ");
        ASSERT_NE(bang, std::string::npos) << level.correctMessage;
        praises.insert(level.correctMessage.substr(0, bang));
        const std::string rest = level.correctMessage.substr(bang + 2);
        EXPECT_TRUE(rest.starts_with("إنه ") || rest.starts_with("إنها ")) << level.correctMessage;
    }
    EXPECT_EQ(loseForms.size(), 1u) << "lose messages in more than one form, e.g. " << *loseForms.begin() << " and "
                                    << *loseForms.rbegin();
    EXPECT_LE(praises.size(), 3u) << "more words of praise than one voice keeps";
}

TEST(ShippedContent, DifficultyRisesFromTheFirstLevelsToTheLast) {
    std::string error;
    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;

    // Mean answer length of each quarter of the catalogue: never falls from one quarter to the next.
    const size_t quarter = levels->size() / 4;
    double previous = 0;
    for (size_t q = 0; q < 4; ++q) {
        double letters = 0;
        for (size_t i = q * quarter; i < (q + 1) * quarter; ++i)
            letters += static_cast<double>((*levels)[i].AnswerLetters()->size());
        const double mean = letters / static_cast<double>(quarter);
        EXPECT_GE(mean, previous) << "quarter " << q + 1 << " is shorter on average than the one before";
        previous = mean;
    }
    // The first puzzles are the shortest words there are.
    EXPECT_LE(levels->front().AnswerLetters()->size(), 3u);
}

}  // namespace
}  // namespace content
