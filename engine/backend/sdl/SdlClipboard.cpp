/*
 * Hands text to SDL's clipboard, passing on SDL's reason for a refusal.
 */
#include "engine/backend/sdl/SdlClipboard.h"

#include <SDL.h>

namespace engine::sdl {

bool SdlClipboard::SetText(std::string_view text, std::string* error) {
    // SDL needs a terminating null, which a view need not have.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) == 0) return true;
    if (error) *error = std::string("the clipboard refused the text: ") + SDL_GetError();
    return false;
}

}  // namespace engine::sdl
