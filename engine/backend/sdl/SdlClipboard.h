#pragma once
// The clipboard of the SDL video subsystem (X11 or Wayland); it needs the window's video subsystem running.
#include "engine/backend/Clipboard.h"

namespace engine::sdl {

class SdlClipboard final : public engine::Clipboard {
public:
    bool SetText(std::string_view text, std::string* error) override;
};

}  // namespace engine::sdl
