// The text fixer on real sentences: what it writes is display form that the renderer turns back into the sentence
// (without its harakat, with Arabic-Indic digits), so every label it fixes draws the text it was given.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/text/DisplayForm.h"
#include "engine/ui/Text.h"
#include "game/ui/behaviours/ArabicTextFixer.h"
#include "tests/game/GameFixture.h"

namespace game::test {
namespace {

// The base fixture supplies the engine and the captured error lines; this one adds a way to build
// a label with a fixer on it and a way to reach its text.
class ArabicTextFixerTest : public GameFixture {
protected:
    // The Text goes on the object and is filled before the fixer joins it, so the fixer has text
    // to work on from the first call.
    ArabicTextFixer& Label(const std::string& text) {
        engine::SceneObject& object = engine_.CreateObject("Label");
        object.AddComponent<engine::Text>().text = text;
        return object.AddComponent<ArabicTextFixer>();
    }
    // Finds the Text through the fixer's own object and dereferences it unchecked, so the fixer
    // must come from Label. The reference lets a test overwrite the text as well as read it.
    static std::string& TextOf(ArabicTextFixer& fixer) { return fixer.object().GetComponent<engine::Text>()->text; }
};

TEST_F(ArabicTextFixerTest, AFixedSentenceIsDisplayFormThatReadsBackAsTheSentence) {
    // In four rows the two columns differ: 250 reads back as ٢٥٠, 12 as ١٢, and two sentences lose
    // their harakat. Latin letters, punctuation and the line break come back unchanged.
    const struct {
        const char* given;
        const char* readsBack;  // what the player sees
    } sentences[] = {
        {"مرحبا بك في كلمور", "مرحبا بك في كلمور"},
        {"لا تنسَ أن تلعب كل يوم", "لا تنس أن تلعب كل يوم"},
        {"لديك 250 عملة", "لديك ٢٥٠ عملة"},
        {"هل تعرف اسم هذه الصورة؟", "هل تعرف اسم هذه الصورة؟"},
        {"انتهى الوقت! حاول مرة أخرى.", "انتهى الوقت! حاول مرة أخرى."},
        {"الْكِتَابُ مُفِيدٌ", "الكتاب مفيد"},
        {"العب Kalimor الآن", "العب Kalimor الآن"},
        {"المستوى 12\nأحسنت", "المستوى ١٢\nأحسنت"},
    };
    for (const auto& s : sentences) {
        ArabicTextFixer& fixer = Label(s.given);
        fixer.Fix();
        EXPECT_EQ(engine::FormOf(TextOf(fixer)), engine::TextForm::Display) << s.given;
        EXPECT_EQ(engine::DisplayToLogical(TextOf(fixer)), std::optional<std::string>(s.readsBack)) << s.given;
        // Shaping drops harakat and replaces digits, so the given text can't be rebuilt from the
        // display form. Revert has to return the kept original, with 250 in its first digits.
        fixer.Revert();
        EXPECT_EQ(TextOf(fixer), s.given);
    }
}

TEST_F(ArabicTextFixerTest, ShapedOnceRestoredExactlyAndShapedAgainAfterARevert) {
    ArabicTextFixer& fixer = Label("السلام عليكم");
    fixer.Revert();  // never shaped: nothing to put back
    EXPECT_EQ(fixer.textFixed, 0);
    EXPECT_EQ(TextOf(fixer), "السلام عليكم");

    fixer.Fix();
    // A copy is needed: TextOf returns a reference, and comparing through it after the second Fix
    // would compare the text with itself.
    const std::string shaped = TextOf(fixer);
    // While the state is kShaped a further Fix changes nothing. Otherwise originalText would be
    // overwritten with display form and Revert could no longer restore the sentence.
    fixer.Fix();
    EXPECT_EQ(TextOf(fixer), shaped);
    EXPECT_EQ(fixer.originalText, "السلام عليكم");
    EXPECT_EQ(fixer.textFixed, ArabicTextFixer::kShaped);

    fixer.Revert();
    EXPECT_EQ(fixer.textFixed, ArabicTextFixer::kReverted);
    TextOf(fixer) = "وداعا";
    // After a revert the old original is spent, so text written since then survives another
    // Revert. The next Fix takes that new text as its original.
    fixer.Revert();
    EXPECT_EQ(TextOf(fixer), "وداعا");
    fixer.Fix();
    EXPECT_EQ(fixer.originalText, "وداعا");
    EXPECT_EQ(engine::DisplayToLogical(TextOf(fixer)), std::optional<std::string>("وداعا"));
}

TEST_F(ArabicTextFixerTest, TextThatIsNotUtf8IsLeftAsItIsWithOneLine) {
    // Neither byte can occur in UTF-8, so the conversion has nothing to work with.
    ArabicTextFixer& fixer = Label("\xff\xfe");
    fixer.Fix();
    EXPECT_EQ(TextOf(fixer), "\xff\xfe");
    EXPECT_EQ(fixer.textFixed, 0);
    ASSERT_EQ(ErrorLines().size(), 1u);
}

}  // namespace
}  // namespace game::test
