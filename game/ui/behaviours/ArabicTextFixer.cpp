/*
 * Swaps a label between its authored text and its shaped form, with textFixed as the state that
 * decides which of the two methods may act. When the object has no Text, both log an error and
 * change nothing, so they can be called again later.
 */
#include "game/ui/behaviours/ArabicTextFixer.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/Text.h"
#include "game/ui/GameTextShaping.h"

namespace game {

void ArabicTextFixer::Fix() {
    if (textFixed == kShaped) return;
    engine::Text* label = object().GetComponent<engine::Text>();
    if (!label) {
        engine().log().Error("ArabicTextFixer on " + object().path() + ": its object has no Text to shape");
        return;
    }
    std::string error;
    std::optional<std::string> shaped = engine::ShapeArabic(label->text, kGameTextShaping, &error);
    if (!shaped) {
        // The label keeps its text as it is, and the fixer stays as it was.
        engine().log().Error("ArabicTextFixer on " + object().path() + ": the text is not shaped: " + error);
        return;
    }
    // State and backup change only once shaping has succeeded, and the backup is taken before the
    // label is overwritten, since Revert has no other source for the old text.
    textFixed = kShaped;
    originalText = label->text;
    label->text = *std::move(shaped);
}

void ArabicTextFixer::Revert() {
    if (textFixed != kShaped) return;
    engine::Text* label = object().GetComponent<engine::Text>();
    if (!label) {
        engine().log().Error("ArabicTextFixer on " + object().path() + ": its object has no Text to put back");
        return;
    }
    textFixed = kReverted;
    // Replaces whatever the label holds by now, including text written after Fix. originalText
    // keeps its value until the next successful Fix.
    label->text = originalText;
}

void ArabicTextFixer::Register(engine::Registry& registry) {
    registry.Add<ArabicTextFixer>()
        .Field("textFixed", &ArabicTextFixer::textFixed)
        .Field("originalText", &ArabicTextFixer::originalText)
        .Operation("Fix", &ArabicTextFixer::Fix)
        .Operation("Revert", &ArabicTextFixer::Revert);
}

}  // namespace game
