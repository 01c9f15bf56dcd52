#pragma once
// The game's command line: what a run of `kalimor` was asked to do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options {
    enum class Mode { Window, Headless, Help, Version };
    Mode mode = Mode::Window;
    uint64_t seed = 1;
    bool seedGiven = false;                        // the window plays a fresh game each run unless --seed says
    std::optional<std::filesystem::path> dataDir;  // none: a fresh temporary folder for the session
    std::string script = "-";                     // "-": standard input
    std::optional<std::filesystem::path> assets;   // none: the installed or source assets
    std::vector<std::filesystem::path> sceneDirs;  // extra scene folders searched before the assets' scenes
    bool render = false;                           // draw every frame offscreen (needs the SDL renderer)
    bool fullscreen = false;                       // the window fills the screen (--fullscreen; --windowed: not)
    int width = 0, height = 0;                     // the window's size (--size WxH); 0: fitted to the display
    int64_t quitAfterFrames = 0;                   // the window quits after this many frames (--frames N); 0: never
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;  // one line, when options is empty
};

// Parses the arguments after the program name. Accepts "--name value" and "--name=value".
ParsedOptions ParseOptions(std::span<const std::string_view> args);

// The text of `kalimor --help`.
std::string HelpText();

}  // namespace app
