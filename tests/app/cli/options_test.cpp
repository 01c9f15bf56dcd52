/*
 * Checks the command line at two levels: the parser alone, then whole runs of the program inside
 * the test process. Parser tests hand over argument lists and look at either the options or the
 * one-line error. Program tests call RunMain with string streams, so the exit status, the replies
 * and the complaints can be compared as text. Window runs name SDL's drivers through hints, which
 * are process-wide, so each test resets its hints once RunMain returns. Hooks let a test reach the
 * engine while RunMain owns the run, and what they record goes into locals that outlive it.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/Main.h"
#include "app/cli/Options.h"
#include "app/runtime/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/event/Subscription.h"
#include "engine/platform/TempFolder.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// Notes the frame in which the game quit.
class QuitWitness : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "QuitWitness";
    // Holds a reference, so the caller's variable must outlive the component, which is still alive
    // when the game quits.
    explicit QuitWitness(int64_t& frame) : frame_(frame) {}

protected:
    void OnQuit() override { frame_ = engine().clock().frameCount; }

private:
    int64_t& frame_;
};

// Gives the braced lists in the tests a vector to become. The views point at string literals, so
// the text outlives the vector.
ParsedOptions Parse(std::vector<std::string_view> args) { return ParseOptions(args); }

TEST(Options, ReadsEveryOptionInBothSpellings) {
    // Mixes the two ways of giving a value, as the next argument and after an equals sign. The
    // repeated --scene-dir uses both, and its values must add up in the order given instead of the
    // last one replacing the first.
    const auto parsed = Parse({"--headless", "--seed", "42", "--data-dir=/tmp/d", "--script", "run.jsonl", "--assets",
                               "/opt/a", "--scene-dir", "one", "--scene-dir=two"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& o = *parsed.options;
    EXPECT_EQ(o.mode, Options::Mode::Headless);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.script, "run.jsonl");
    EXPECT_EQ(o.assets, std::filesystem::path("/opt/a"));
    EXPECT_EQ(o.sceneDirs, (std::vector<std::filesystem::path>{"one", "two"}));

    const auto defaults = Parse({"--headless"});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->seed, 1u);
    EXPECT_EQ(defaults.options->script, "-");
    EXPECT_FALSE(defaults.options->dataDir);
    EXPECT_EQ(Parse({}).options->mode, Options::Mode::Window);
    // Help and version win over --headless wherever they stand: here help comes after it, and on
    // the next line version comes before it.
    EXPECT_EQ(Parse({"--headless", "--help"}).options->mode, Options::Mode::Help);
    EXPECT_EQ(Parse({"--version", "--headless"}).options->mode, Options::Mode::Version);
    // The largest 64-bit value must be read exactly; one more, 18446744073709551616, is among the
    // refused cases below.
    EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options->seed, UINT64_MAX);
    // The default seed is 1, so the value alone cannot tell whether the player chose it. The
    // separate flag can, and an explicit 0 counts as given.
    EXPECT_FALSE(defaults.options->seedGiven);
    EXPECT_TRUE(Parse({"--seed", "0"}).options->seedGiven);
}

TEST(Options, ReadsTheWindowsSizeAndScreen) {
    const auto parsed = Parse({"--fullscreen", "--size", "720x1280"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->mode, Options::Mode::Window);
    EXPECT_TRUE(parsed.options->fullscreen);
    EXPECT_EQ(parsed.options->width, 720);
    EXPECT_EQ(parsed.options->height, 1280);
    EXPECT_FALSE(Parse({"--fullscreen", "--windowed"}).options->fullscreen);  // the last one says
    EXPECT_EQ(Parse({}).options->width, 0);                                   // fitted to the display
}

TEST(Options, RefusesUnusableArgumentsWithOneLine) {
    // Each message is a part of the expected line. "-1" is taken as the value of --seed and then
    // refused as a number, "12x" fails for its trailing letter, and an empty value after the
    // equals sign counts as none. 100x99999 breaks both limits: 100 is under 180 and 99999 is over
    // 16384.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "abc"}, "--seed needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--seed=12x"}, "--seed needs a whole number"},
        {{"--script="}, "--script needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--size", "720"}, "--size needs WIDTHxHEIGHT"},
        {{"--size=0x100"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "100x99999"}, "--size needs WIDTHxHEIGHT in pixels, each from 180 to 16384"},
        {{"--size", "720x1280x3"}, "--size needs WIDTHxHEIGHT"},
        {{"--fullscreen=1"}, "--fullscreen takes no value"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << message;
        EXPECT_THAT(parsed.error, HasSubstr(message));
        EXPECT_THAT(parsed.error, HasSubstr("see kalimor --help"));
        // The parser's error carries no line break; the newline that ends the line is added by
        // RunMain, whose tests below count exactly one.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

struct MainRun {
    int status;
    std::string out, err;
};

// Runs the program without hooks and gathers what it left behind. The streams are read only after
// RunMain has returned, so they hold the whole output.
MainRun Main(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = RunMain(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(Main, AnswersHelpVersionAndTheMissingWindowWithTheRightStatus) {
    const MainRun help = Main({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--headless"));
    EXPECT_THAT(help.out, HasSubstr("--scene-dir DIR"));
    EXPECT_THAT(help.out, HasSubstr("for tests and content work"));
    EXPECT_THAT(help.out, HasSubstr("--render"));
    EXPECT_THAT(help.out, HasSubstr("screenshot"));

    const MainRun version = Main({"--version"});
    EXPECT_EQ(version.status, 0);
    // Compared whole, so nothing else may be printed beside the version line.
    EXPECT_EQ(version.out, std::string("kalimor ") + KALIMOR_VERSION + "\n");

    // No display to open the window on (whatever this machine has): one line naming --headless, status 2.
    std::string error;
    auto dir = engine::TempFolder::Create("kalimor-window-test-", &error);
    ASSERT_TRUE(dir) << error;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-display");
    // The temporary string from path().string() lasts until the end of this full statement, which
    // covers the call that reads the view of it.
    const MainRun window = Main({"--data-dir", dir->path().string()});
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(window.status, 2);
    EXPECT_TRUE(window.out.empty());
    EXPECT_THAT(window.err, HasSubstr("no display to open the window on"));
    EXPECT_THAT(window.err, HasSubstr("--headless"));
    EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;
}

TEST(Main, AMissingSceneFolderIsRefusedBeforeTheWindowOpens) {
    // On SDL's dummy display the window would open; the folder is refused first, as the driver refuses it.
    std::string error;
    auto dir = engine::TempFolder::Create("kalimor-window-test-", &error);
    ASSERT_TRUE(dir) << error;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const MainRun window = Main({"--data-dir", dir->path().string(), "--scene-dir", "/no/such/scenes"});
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(window.status, 2);
    // An exact match, so no other complaint, such as one about the display, may accompany this
    // line.
    EXPECT_EQ(window.err, "kalimor: the scene folder /no/such/scenes does not exist\n");
}

TEST(Main, TheWindowRunsItsFramesAndQuits) {
    // SDL's dummy video driver, asked for by name, stands in for a display.
    std::string error;
    auto dir = engine::TempFolder::Create("kalimor-window-test-", &error);
    ASSERT_TRUE(dir) << error;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Named because the argument list below keeps a view of it beyond the statement that builds
    // the list; a temporary would be gone by the time RunMain reads it.
    const std::string data = dir->path().string();
    std::string log;
    MainHooks hooks;
    // The sink goes on writing after this hook has returned, so it captures the test's own log
    // string, which is declared before the run and outlives it.
    hooks.extend = [&log](Runtime& runtime) {
        runtime.engine().log().AddSink([&log](const engine::LogLine& line) { log += line.text + "\n"; });
    };
    std::ostringstream out, err;
    // The frame limit is what ends this run, since nothing here asks the game to quit.
    const std::vector<std::string_view> args = {"--frames", "5", "--size", "360x640", "--data-dir", data};
    const int status = RunMain(args, out, err, hooks);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_THAT(log, HasSubstr("window: 360x640 pixels"));
    EXPECT_THAT(log, HasSubstr("first frame drawn"));
    EXPECT_TRUE(std::filesystem::exists(dir->path() / "preferences.sqlite"));  // the saved game is in the data folder
}

TEST(Main, EscapeInTheWindowIsTheBackKey) {
    // The window opens on the splash, which hands over to the game scene. There, at the main view, nothing is open,
    // so the back key quits: within a few frames of Escape, long before the frames the window was given.
    std::string error;
    auto dir = engine::TempFolder::Create("kalimor-window-test-", &error);
    ASSERT_TRUE(dir) << error;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Both frames start at -1, which no real frame has, so "never happened" can be told from an
    // early frame.
    int64_t quitAtFrame = -1;
    int64_t escapeAtFrame = -1;
    // Kept outside the hook because the scene loads it listens for come after the hook has
    // returned.
    engine::Subscription onLoad;
    MainHooks hooks;
    hooks.extend = [&](Runtime& runtime) {
        engine::Engine& engine = runtime.engine();
        onLoad = engine.sceneLoaded.Add([&engine, &escapeAtFrame](int buildIndex) {
            // Skips the splash, which is build index 0, and presses Escape once only, however many
            // scenes load later.
            if (buildIndex == 0 || escapeAtFrame >= 0) return;
            escapeAtFrame = engine.clock().frameCount;
            // Sends a full press, down and then up. SDL copies a pushed event into its queue, so
            // the loop's local event may go at the end of each pass.
            for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event key{};
                key.type = type;
                key.key.keysym.sym = SDLK_ESCAPE;
                key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
                SDL_PushEvent(&key);
            }
        });
        engine::SceneObject& witness = engine.CreateObject("QuitWitness");
        // Without this the witness would go with the splash and could not see the quit in the game
        // scene.
        witness.KeepAcrossSceneLoads();
        witness.AddComponent<QuitWitness>(quitAtFrame);
    };
    std::ostringstream out, err;
    const std::string data = dir->path().string();
    const std::vector<std::string_view> args = {"--frames", "600", "--size", "360x640", "--data-dir", data};
    const int status = RunMain(args, out, err, hooks);
    onLoad.Reset();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_EQ(status, 0) << err.str();
    ASSERT_GE(escapeAtFrame, 0) << "the splash never opened the game scene";
    // Needed before the next check: with quitAtFrame still -1 and Escape at frame 100, the
    // difference would be -101 and would pass as less than 10.
    EXPECT_GE(quitAtFrame, 0) << "the quit notifications never ran";
    EXPECT_LT(quitAtFrame - escapeAtFrame, 10) << "the window ran all its frames: Escape did not reach the game";
}

TEST(Main, UnusableHeadlessArgumentsExitTwoBeforeAnyReply) {
    std::string error;
    auto dir = engine::TempFolder::Create("kalimor-main-test-", &error);
    ASSERT_TRUE(dir) << error;
    // Data folders the store cannot be written in, whoever runs the test (root writes into a folder it made
    // read-only, so these do not rely on permissions): a folder where the store's file belongs, a file where the
    // folder belongs, and a folder of a file system nobody writes to.
    const std::string storeIsAFolder = (dir->path() / "taken").string();
    // Makes a directory with the store file's own name, so the store cannot be opened as a file
    // there.
    std::filesystem::create_directories(dir->path() / "taken" / "preferences.sqlite");
    const std::string aFile = (dir->path() / "file").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before any run
    // reads it.
    std::ofstream(aFile) << "x";
    const std::string script = (dir->path() / "boot.jsonl").string();
    std::ofstream(script) << R"({"do":"boot"})" "\n";
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--headless", "--data-dir", storeIsAFolder, "--script", script}, "cannot use the data folder " + storeIsAFolder},
        {{"--headless", "--data-dir", aFile, "--script", script}, "cannot use the data folder " + aFile},
        {{"--headless", "--data-dir", "/proc/self", "--script", script}, "cannot use the data folder /proc/self"},
        {{"--headless", "--script", "/no/such/script.jsonl"}, "cannot read the script /no/such/script.jsonl"},
        {{"--headless", "--assets", "/no/such/assets"}, "the assets folder /no/such/assets does not exist"},
        {{"--headless", "--scene-dir", "/no/such/scenes"}, "the scene folder /no/such/scenes does not exist"},
        {{"--headless", "--data-dir", "/proc/version/data"}, "cannot use the data folder /proc/version/data"},
        {{"--headless", "--seed", "x"}, "--seed needs a whole number"},
    };
    for (const auto& [args, message] : cases) {
        const MainRun run = Main(args);
        EXPECT_EQ(run.status, 2) << message;
        // The script given to the data folder cases holds a valid boot, so an empty output shows
        // that the refusal came before the first command was answered.
        EXPECT_TRUE(run.out.empty()) << message;
        EXPECT_THAT(run.err, HasSubstr(message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(Main, KeepsTheStoreInTheDataFolderAcrossSessions) {
    std::string error;
    auto dir = engine::TempFolder::Create("kalimor-main-test-", &error);
    ASSERT_TRUE(dir) << error;
    const std::string scenes = std::string(KALIMOR_TEST_DATA) + "/app/scenes";
    const std::string data = (dir->path() / "data").string();
    // Each call is a complete session: the script file is overwritten, while the data folder stays
    // the same between calls. That folder is not made here, so the first run has to create it.
    const auto play = [&](const std::string& script) {
        const std::string file = (dir->path() / "script.jsonl").string();
        std::ofstream(file) << script;
        return Main({"--headless", "--data-dir", data, "--scene-dir", scenes, "--script", file});
    };

    const MainRun first = play(R"({"do":"boot","scene":4,"prefs":{"coins":12,"name":"سارة"}})" "\n");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "{\"ok\":true,\"scene\":4}\n");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "preferences.sqlite"));

    // This script sets no preferences, so the coins and the name in its reply can only come from
    // what the first session stored. The Arabic name also has to come back unchanged.
    const MainRun second = play("{\"do\":\"boot\",\"scene\":4}\n{\"do\":\"prefs\"}\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr(R"({"ok":true,"value":{"coins":12,"name":"سارة"}})"));
}

}  // namespace
}  // namespace app
