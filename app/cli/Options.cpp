/*
 * Turns the argument list into Options through a table of names and handlers. ParseOptions splits
 * an inline value off each argument, looks the name up in kOptions and calls its handler, which
 * checks the value and writes it into the Parser they share. Options apply from left to right, so
 * a repeated one overwrites the earlier value, except that scene folders add up and help and
 * version hold against later modes. The first failure ends the parse with an error and no options.
 */
#include "app/cli/Options.h"

#include <charconv>

namespace app {

namespace {

// The state of one parse, passed by reference to each handler. The options gathered here reach the
// caller only if every argument is accepted.
struct Parser {
    std::span<const std::string_view> args;
    // Index of the first argument not yet read. The main loop and Value both advance it, so a
    // value taken from the list is not read again as an option.
    size_t next = 0;
    Options options;
    std::string error;

    // Returns false in every case, so a handler can record the error and stop the parse in one
    // return statement.
    bool Fail(std::string message) {
        error = std::move(message) + " (see kalimor --help)";
        return false;
    }

    // The value of an option given as "--name value" or "--name=value".
    bool Value(std::string_view name, std::optional<std::string_view> inlineValue, std::string_view& out) {
        if (inlineValue) {
            out = *inlineValue;
        } else if (next < args.size()) {
            // The next argument is taken as it stands, even if it begins with a dash; that is how
            // "--script -" reaches standard input.
            out = args[next++];
        } else {
            return Fail(std::string(name) + " needs a value");
        }
        // Catches "--script=", where an inline value is present but empty, as well as an empty
        // argument given separately.
        if (out.empty()) return Fail(std::string(name) + " needs a value");
        return true;
    }
};

// Window sizes a player may ask for.
constexpr int kMinSide = 180, kMaxSide = 16384;

using Handler = bool (*)(Parser&, std::string_view name, std::optional<std::string_view> value);

// Returns true so it can follow Flag in one && expression. The order given does not matter for
// help: "--help --version" and "--version --help" both end as Help. Parsing goes on afterwards, so
// a bad option after --help is still an error.
bool SetMode(Parser& p, Options::Mode mode) {
    // Help and version win over everything else; headless is not a mode to give twice with a different meaning.
    if (mode == Options::Mode::Help || p.options.mode == Options::Mode::Help) {
        p.options.mode = Options::Mode::Help;
    } else if (mode == Options::Mode::Version || p.options.mode == Options::Mode::Version) {
        p.options.mode = Options::Mode::Version;
    } else {
        p.options.mode = mode;
    }
    return true;
}

// Tests whether a value is present, not what it holds, so "--render=" is refused just as
// "--render=1" is.
bool Flag(Parser& p, std::string_view name, std::optional<std::string_view> value) {
    if (value) return p.Fail(std::string(name) + " takes no value");
    return true;
}

// A flag that sets a field of the options to a value.
template <auto Field, auto Value>
bool SetFlag(Parser& p, std::string_view name, std::optional<std::string_view> value) {
    // Field is a pointer to a member of Options, so each instantiation is a plain function that
    // fits Handler. --fullscreen and --windowed set the same field, and the later one wins.
    if (!Flag(p, name, value)) return false;
    p.options.*Field = Value;
    return true;
}

// The whole number `text` spells, within [low, high].
template <typename T>
bool WholeNumber(std::string_view text, T low, T high, T& out) {
    // from_chars stops at the first character that does not fit and takes no leading space or plus
    // sign. Comparing end with the end of the text refuses "12px", and ec reports empty text or a
    // number too large for T. A number outside [low, high] is still written to out, so callers
    // pass a local and copy it only on success.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// The name includes its dashes and is compared whole, so abbreviations do not match.
struct KnownOption {
    std::string_view name;
    Handler handle;
};

const KnownOption kOptions[] = {
    {"--headless",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         return Flag(p, n, v) && SetMode(p, Options::Mode::Headless);
     }},
    {"--help",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         return Flag(p, n, v) && SetMode(p, Options::Mode::Help);
     }},
    {"-h",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         return Flag(p, n, v) && SetMode(p, Options::Mode::Help);
     }},
    {"--version",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         return Flag(p, n, v) && SetMode(p, Options::Mode::Version);
     }},
    {"--seed",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         uint64_t seed = 0;
         if (!WholeNumber<uint64_t>(text, 0, UINT64_MAX, seed))
             return p.Fail("--seed needs a whole number from 0 to 18446744073709551615, not \"" + std::string(text) + "\"");
         p.options.seed = seed;
         // Lets the window tell an explicit "--seed 1" from the default of 1, which it replaces
         // with a random seed.
         p.options.seedGiven = true;
         return true;
     }},
    {"--data-dir",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         p.options.dataDir = std::filesystem::path(text);
         return true;
     }},
    {"--script",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         p.options.script = std::string(text);
         return true;
     }},
    {"--assets",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         p.options.assets = std::filesystem::path(text);
         return true;
     }},
    {"--render", SetFlag<&Options::render, true>},
    {"--fullscreen", SetFlag<&Options::fullscreen, true>},
    {"--windowed", SetFlag<&Options::fullscreen, false>},
    {"--size",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         const size_t x = text.find('x');
         int w = 0, h = 0;
         // The missing x is tested first, because npos + 1 would wrap to 0 and read the whole text
         // as the height. "1280x720" splits at index 4 into 1280 and 720; "800x600x2" fails
         // because "600x2" is not a whole number. Neither side is stored until both are right.
         if (x == std::string_view::npos || !WholeNumber(text.substr(0, x), kMinSide, kMaxSide, w) ||
             !WholeNumber(text.substr(x + 1), kMinSide, kMaxSide, h))
             return p.Fail("--size needs WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinSide) + " to " +
                           std::to_string(kMaxSide) + ", not \"" + std::string(text) + "\"");
         p.options.width = w;
         p.options.height = h;
         return true;
     }},
    {"--frames",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         int64_t frames = 0;
         // Starts at 1 because 0 in quitAfterFrames means no limit.
         if (!WholeNumber<int64_t>(text, 1, INT64_MAX, frames))
             return p.Fail("--frames needs a whole number of frames, 1 or more, not \"" + std::string(text) + "\"");
         p.options.quitAfterFrames = frames;
         return true;
     }},
    {"--scene-dir",
     [](Parser& p, std::string_view n, std::optional<std::string_view> v) {
         std::string_view text;
         if (!p.Value(n, v, text)) return false;
         // Appended in the order given, which ranks the folders: the first one wins.
         p.options.sceneDirs.emplace_back(text);
         return true;
     }},
};

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    Parser p{args, 0, {}, {}};
    while (p.next < args.size()) {
        const std::string_view arg = args[p.next++];
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Only long options are split, so "-h=1" is looked up whole and reported as unknown.
        if (arg.starts_with("--")) {
            // Splits at the first equals sign, so "--data-dir=a=b" gives the value "a=b".
            if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
        }
        const KnownOption* option = nullptr;
        for (const auto& candidate : kOptions)
            if (candidate.name == name) option = &candidate;
        if (!option) {
            // Called for the message alone; the result is returned on the next line.
            p.Fail(arg.starts_with("-") ? "unknown option " + std::string(name)
                                        : "unexpected argument \"" + std::string(arg) + "\"");
            return {std::nullopt, p.error};
        }
        if (!option->handle(p, name, value)) return {std::nullopt, p.error};
    }
    return {std::move(p.options), {}};
}

// Written by hand apart from kOptions and the defaults in Options, so a new option or a changed
// default must be entered here too.
std::string HelpText() {
    return "Usage: kalimor [OPTIONS]\n"
           "Kalimor, an Arabic picture-word puzzle. Without --headless it opens the game's window: play with the\n"
           "mouse or a touch screen, or type the letters (any Arabic keyboard layout; the digits 1-9 and 0 press the\n"
           "ten keys in order), Backspace takes the last letter back, Escape goes back, F11 toggles full screen.\n"
           "\n"
           "  --windowed          open in a window (the default)\n"
           "  --fullscreen        open filling the screen\n"
           "  --size WxH          the window's size in pixels (default: the portrait layout fitted to the display)\n"
           "  --frames N          quit after N frames (for measuring start-up and smoke tests)\n"
           "  --headless          play a scripted session without a window or audio device: JSON Lines commands in,\n"
           "                      one JSON reply per command out (the scenario driver)\n"
           "  --script FILE|-     the session's commands, from FILE or standard input (default: -)\n"
           "  --seed N            seed of the shared random generator, so a session replays exactly (default headless:\n"
           "                      1; the window: a fresh one each run)\n"
           "  --data-dir DIR      folder of the saved game and settings, held by one game at a time (default: the\n"
           "                      player's data folder, $XDG_DATA_HOME/kalimor or ~/.local/share/kalimor;\n"
           "                      headless: a fresh temporary folder, removed at exit)\n"
           "  --assets DIR        the game's assets folder (default: the installed or source assets)\n"
           "  --scene-dir DIR     for tests and content work: a scene file in DIR replaces the assets' one of the\n"
           "                      same name, and DIR's other scene files follow the game's scenes in the build list\n"
           "                      (in name order); may be given more than once, the first folder winning\n"
           "  --render            headless: also draw the frames to pixels offscreen (SDL's software renderer, no\n"
           "                      window or display needed), so screenshot can write them as PNG files; without\n"
           "                      it the driver's drawn still lists what each frame draws\n"
           "  --help, -h          show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Exit status: 0 when the game or the script ran to its end or quit, 1 for a fault, 2 for unusable\n"
           "arguments, no display to open the window on, or a data folder that cannot be used or that another\n"
           "game holds.\n";
}

}  // namespace app
