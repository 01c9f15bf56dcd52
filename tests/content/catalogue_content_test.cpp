// Every shipped puzzle is one a player can finish: it loads through the game's loader, its picture is there, its
// letters are ones the keys show and fit the ten keys, and its messages are real text that adds to its panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "tests/content/ContentFiles.h"
#include "engine/random/Random.h"
#include "engine/text/Utf8.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/KeyboardLetters.h"

namespace content {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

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

// Harakat, the dagger alef and tatweel: the messages are written bare, as the shaper shows them.
bool HasDiacritics(const std::string& message) {
    const auto text = engine::utf8::Decode(message, nullptr);
    return !text || std::any_of(text->begin(), text->end(), [](char32_t c) {
        return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640;
    });
}

// A title's words, without the marks around them ("أحسنت!" is "أحسنت").
std::string TitleWords(std::string title) {
    constexpr std::string_view kMarks = "!.?: ";
    while (!title.empty() && kMarks.find(title.back()) != std::string_view::npos) title.pop_back();
    while (!title.empty() && kMarks.find(title.front()) != std::string_view::npos) title.erase(0, 1);
    return title;
}

bool IsArabicLetter(char16_t c) { return (c >= 0x0620 && c <= 0x064A) || (c >= 0x066E && c <= 0x06D3); }

// Whether `message` holds `word` as a word of its own, bare or with the article (الشمس tells شمس), not inside a
// longer word (دب inside أدب tells nothing).
bool NamesAsAWord(const std::string& message, const std::string& word) {
    const auto text = engine::Utf8ToUtf16(message, nullptr);
    const auto letters = engine::Utf8ToUtf16(word, nullptr);
    if (!text || !letters || letters->empty()) return false;
    constexpr std::u16string_view kArticle = u"\u0627\u0644";
    for (size_t at = text->find(*letters); at != std::u16string::npos; at = text->find(*letters, at + 1)) {
        size_t start = at;
        if (start >= kArticle.size() && std::u16string_view(*text).substr(start - kArticle.size(), 2) == kArticle)
            start -= kArticle.size();
        const size_t end = at + letters->size();
        const bool before = start == 0 || !IsArabicLetter((*text)[start - 1]);
        const bool after = end == text->size() || !IsArabicLetter((*text)[end]);
        if (before && after) return true;
    }
    return false;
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

TEST(ShippedContent, MessagesAddToTheirPanelsAndTellTheAnswer) {
    std::string error;
    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;
    // The panels' titles as the scene shows them, without their closing mark: a message that says one again only
    // repeats what the player reads just above it.
    const auto winTitle = SceneText("game", "/Canvas/Gameplay/WinPanel/Box/Title", &error);
    ASSERT_TRUE(winTitle) << error;
    const auto loseTitle = SceneText("game", "/Canvas/Gameplay/LosePanel/Box/Title", &error);
    ASSERT_TRUE(loseTitle) << error;
    const std::string winWords = TitleWords(*winTitle), loseWords = TitleWords(*loseTitle);
    ASSERT_FALSE(winWords.empty());
    ASSERT_FALSE(loseWords.empty());

    for (size_t i = 0; i < levels->size(); ++i) {
        const game::Level& level = (*levels)[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + level.correctName);
        for (const std::string* message : {&level.correctMessage, &level.wrongMessage}) {
            EXPECT_FALSE(message->empty());
            EXPECT_FALSE(LooksLikePlaceholder(*message)) << *message;
            EXPECT_FALSE(HasDiacritics(*message)) << *message;
        }
        EXPECT_THAT(level.correctMessage, HasSubstr(level.correctName)) << "the win message does not name the word";
        EXPECT_THAT(level.correctMessage, Not(HasSubstr(winWords))) << "the win message repeats its panel's title";
        EXPECT_THAT(level.wrongMessage, Not(HasSubstr(loseWords))) << "the lose message repeats its panel's title";
        EXPECT_TRUE(NamesAsAWord(level.wrongMessage, level.correctName))
            << "the lose message does not tell the answer as it is spelled: " << level.wrongMessage;
        EXPECT_NE(level.correctMessage, level.wrongMessage);
    }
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
