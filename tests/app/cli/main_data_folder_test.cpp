// What `kalimor` says at the command line when the data folder cannot be used: held by another game, not writable,
// or not to be found for want of a home. Each is one line and exit status 2, in the window's mode and the driver's.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/Main.h"
#include "app/runtime/DataFolder.h"
#include "engine/platform/ChildProcess.h"
#include "engine/store/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct MainRun {
    int status;
    std::string out, err;
    bool runtimeMade;  // whether it went as far as making the game's runtime
};

// One run of `kalimor`; the window's on SDL's dummy video driver, which stands in for a display.
MainRun Main(std::vector<std::string_view> args) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::ostringstream out, err;
    bool made = false;
    MainHooks hooks;
    hooks.extend = [&made](Runtime&) { made = true; };
    const int status = RunMain(args, out, err, hooks);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return {status, out.str(), err.str(), made};
}

// Sets environment variables for as long as it lives, then puts them back as they were.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = ::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            ::setenv(name, value, 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class MainDataFolder : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(script_) << R"({"do":"boot","prefs":{"coins":12}})" "\n"; }

    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-main-data-");
    const std::string data_ = (dir_ / "data").string();
    const std::string script_ = (dir_ / "boot.jsonl").string();
};

TEST_F(MainDataFolder, ASecondStartOnAHeldFolderSaysSoInOneLineAndExitsTwo) {
    std::string error;
    ASSERT_TRUE(PrepareDataFolder(data_, &error)) << error;
    const DataFolderHold hold = HoldDataFolder(data_);  // the game already running, as far as a second start sees
    ASSERT_TRUE(hold.lock) << hold.line;
    const std::string line = "kalimor: the game is already running on the data folder " + data_ + " (process " +
                             std::to_string(::getpid()) + "): close it first, or give another folder with --data-dir DIR\n";
    const MainRun driver = Main({"--headless", "--data-dir", data_, "--script", script_});
    EXPECT_EQ(driver.status, 2);
    EXPECT_EQ(driver.out, "");  // not a single reply
    EXPECT_EQ(driver.err, line);
    // The window is refused before it opens: no runtime, no window.
    const MainRun window = Main({"--frames", "5", "--size", "360x640", "--data-dir", data_});
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err, line);
    EXPECT_FALSE(window.runtimeMade);
    EXPECT_FALSE(fs::exists(fs::path(data_) / "preferences.sqlite"));
}

TEST_F(MainDataFolder, AFolderThatCannotBeWrittenIsNamedWithAPointerToDataDir) {
    // Sysfs refuses new files to everyone, root included; a folder made read-only refuses them to everyone else.
    std::vector<std::string> folders = {"/sys"};
    fs::create_directories(dir_ / "read-only");
    fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((dir_ / "read-only").c_str(), W_OK) != 0) folders.push_back((dir_ / "read-only").string());
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const std::string line = "kalimor: cannot use the data folder " + folder +
                                 ": it cannot be written (Permission denied); give a folder that can be written with "
                                 "--data-dir DIR\n";
        for (const MainRun& run : {Main({"--headless", "--data-dir", folder, "--script", script_}),
                               Main({"--frames", "5", "--size", "360x640", "--data-dir", folder})}) {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, line);
            EXPECT_FALSE(run.runtimeMade);
        }
    }
}

TEST_F(MainDataFolder, WithoutAUsableHomeTheWindowSaysSoAndExitsTwo) {
    const ScopedEnvironment noHome{{"HOME", ""}, {"XDG_DATA_HOME", ""}};
    const MainRun window = Main({"--frames", "5", "--size", "360x640"});
    EXPECT_EQ(window.status, 2);
    EXPECT_EQ(window.err, "kalimor: no folder for the saved game: HOME is empty and XDG_DATA_HOME is empty; give one "
                          "with --data-dir DIR\n");
    EXPECT_FALSE(window.runtimeMade);
    // Named by the player, the folder needs no home.
    const MainRun given = Main({"--frames", "5", "--size", "360x640", "--data-dir", data_});
    EXPECT_EQ(given.status, 0) << given.err;
}

// Two drivers started at the same moment on a new folder, as a player's double click might: one plays, the other is
// refused in one line (or, had the first already finished, plays after it). Neither meets the other half-way through
// making the store.
TEST_F(MainDataFolder, TwoDriversStartedAtOnceOnANewFolderNeverBothWriteIt) {
    int refused = 0;
    for (int pair = 0; pair < 20; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const std::string data = (dir_ / ("pair-" + std::to_string(pair))).string();
        std::vector<engine::ChildProcess> drivers;
        for (int i = 0; i < 2; ++i) {
            std::string error;
            std::optional<engine::ChildProcess> driver = engine::ChildProcess::Start(
                KALIMOR_BINARY, {"--headless", "--data-dir", data, "--script", script_}, {}, &error);
            ASSERT_TRUE(driver) << error;
            drivers.push_back(std::move(*driver));
        }
        int played = 0;
        for (engine::ChildProcess& driver : drivers) {
            driver.Finish(/*terminate=*/false);
            if (driver.exitStatus() == 0) {
                ++played;
                continue;
            }
            ++refused;
            EXPECT_EQ(driver.exitStatus(), 2) << driver.errorText();
            EXPECT_THAT(driver.errorText(), HasSubstr("kalimor: the game is already running on the data folder " + data));
            EXPECT_EQ(std::count(driver.errorText().begin(), driver.errorText().end(), '\n'), 1) << driver.errorText();
        }
        EXPECT_GE(played, 1);
        std::string error;
        auto store = engine::PreferenceStore::Open(fs::path(data) / "preferences.sqlite", &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetInt("coins"), 12);
    }
    std::printf("second starts refused: %d of 20 (the others came after the first had ended)\n", refused);
}

}  // namespace
}  // namespace app
