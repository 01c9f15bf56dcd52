#pragma once
// The SDL libraries in use, held open for as long as an object of these types lives: SDL's subsystems (video, audio,
// events) and SDL2_ttf. Both libraries count their users, so several holders (the window and a test, two offscreen
// canvases) may overlap.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/backend/sdl/SdlHandles.h"

namespace engine::sdl {

class SdlSubsystem {
public:
    explicit SdlSubsystem(Uint32 flags) : flags_(flags) {
        if (SDL_InitSubSystem(flags) == 0) {
            ok_ = true;
        } else {
            error_ = SdlError();
        }
    }
    ~SdlSubsystem() {
        if (ok_) SDL_QuitSubSystem(flags_);
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    Uint32 flags_;
    bool ok_ = false;
    std::string error_;
};

class TtfLibrary {
public:
    TtfLibrary() {
        if (TTF_Init() == 0) {
            ok_ = true;
        } else {
            error_ = SdlError();
        }
    }
    ~TtfLibrary() {
        if (ok_) TTF_Quit();
    }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine::sdl
