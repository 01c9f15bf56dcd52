/*
 * Sorts a character by its bidirectional class alone: marks are tested first, and whatever matches
 * neither test counts as shown.
 */
#include "engine/text/LoneCharacter.h"

#include <fribidi.h>

namespace engine {

LoneCharacter ClassifyLoneCharacter(char32_t c) {
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    if (type == FRIBIDI_TYPE_NSM) return LoneCharacter::Mark;
    if (FRIBIDI_IS_EXPLICIT_OR_SEPARATOR_OR_BN_OR_WS(type) || FRIBIDI_IS_ISOLATE(type)) return LoneCharacter::Blank;
    return LoneCharacter::Shown;
}

}  // namespace engine
