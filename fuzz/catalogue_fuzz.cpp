// Feeds arbitrary bytes to the catalogue loader: it must refuse or accept, never crash, and whatever it accepts must
// keep every rule the game relies on (1 to 10 letters, level numbers 0 to 999).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/puzzle/CatalogueLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto catalogue = game::LoadCatalogueText(text, "fuzz.json", &error);
    if (!catalogue) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (catalogue->empty()) std::abort();
    for (const auto& level : *catalogue) {
        const auto answer = level.AnswerLetters();
        if (!answer) std::abort();
        const size_t letters = answer->size();
        if (letters < 1 || letters > 10 || level.level < 0 || level.level > 999) std::abort();
    }
    return 0;
}
