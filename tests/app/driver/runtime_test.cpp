// What the runtime sets up before the first scene: the catalogue in GameServices, the platform services and their
// settings, and the game's view of the screen.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/driver/Runtime.h"
#include "app/driver/Session.h"
#include "app/driver/TempDir.h"
#include "tests/app/probe/DriverProbe.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

// A data folder, and an assets folder that is the real one except for the files a test writes into it.
class RuntimeSetup : public ::testing::Test {
protected:
    // Links the real assets into a temporary folder, but copies the settings and the catalogue.
    // Tests overwrite those two, and writing through a link would change the source tree.
    void SetUp() override {
        std::string error;
        data_ = TempDir::Create("kalimor-runtime-data-", &error);
        assets_ = TempDir::Create("kalimor-runtime-assets-", &error);
        ASSERT_TRUE(data_ && assets_) << error;
        const fs::path real = KALIMOR_SOURCE_ASSETS;
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "config" && entry.path().filename() != "levels.json")
                fs::create_directory_symlink(entry.path(), assets_->path() / entry.path().filename());
        fs::create_directories(assets_->path() / "config");
        fs::copy_file(real / "config" / "settings.json", assets_->path() / "config" / "settings.json");
        fs::copy_file(real / "levels.json", assets_->path() / "levels.json");
    }

    // Replaces the whole file, and the unnamed stream closes at once, so a runtime created next
    // reads the full text. Call it before Create for files that are read at the start.
    void Write(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::trunc) << text; }

    std::unique_ptr<Runtime> Create(RuntimeSettings::Services services, std::string* error) {
        RuntimeSettings settings;
        settings.dataDir = data_->path();
        settings.assetsDir = assets_->path();
        settings.services = services;
        return Runtime::Create(settings, error);
    }

    // Plays lines on a fresh session of the runtime and answers the replies.
    std::vector<json> Play(Runtime& runtime, std::initializer_list<std::string_view> lines) {
        // Collects the output of all lines first and splits it afterwards, one reply per line, so
        // replies[i] answers line i. A reply that is not JSON makes the parser throw, which fails
        // the test.
        std::ostringstream out;
        Session session(runtime, out);
        for (std::string_view line : lines) session.HandleLine(line);
        std::vector<json> replies;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) replies.push_back(json::parse(line));
        return replies;
    }

    std::optional<TempDir> data_, assets_;
};

TEST_F(RuntimeSetup, BootInstallsTheShippedCatalogueOrTheScriptsLevelsBeforeTheSceneLoads) {
    std::string error;
    auto runtime = Create(RuntimeSettings::Services::Scripted, &error);
    ASSERT_TRUE(runtime) << error;
    EXPECT_FALSE(runtime->gameServices()->catalogue());  // nothing until a scene is about to load
    auto replies = Play(*runtime, {R"({"do":"boot"})"});
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    ASSERT_TRUE(runtime->gameServices()->catalogue());
    // A lower bound instead of the exact size, so adding levels does not break the test.
    EXPECT_GT(runtime->gameServices()->catalogue()->size(), 10u);

    // A second runtime boots with its own one-entry list. Size 1 shows that the list replaces the
    // shipped catalogue and is not added to it. The screen is given as width, then height, so the
    // width is 1536.
    auto scripted = Create(RuntimeSettings::Services::Scripted, &error);
    replies = Play(*scripted, {R"({"do":"boot","levels":[{"spriteName":"cat","correctName":"قط","level":3}],"screen":[1536,2048]})"});
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    ASSERT_EQ(scripted->gameServices()->catalogue()->size(), 1u);
    EXPECT_EQ(scripted->gameServices()->catalogue()->at(0).level, 3);
    EXPECT_EQ(scripted->gameServices()->screen().width, 1536);
}

TEST_F(RuntimeSetup, AShippedCatalogueThatBreaksARuleIsLoggedAndNoRoundHasLevels) {
    // Entries count from 0, so the message's "entry 1" is the second, which repeats the sprite
    // name and has an empty correct name.
    Write(assets_->path() / "levels.json",
          R"([{"spriteName":"cat","correctName":"قط","level":1},{"spriteName":"cat","correctName":"","level":2}])");
    std::string error;
    auto runtime = Create(RuntimeSettings::Services::Scripted, &error);
    ASSERT_TRUE(runtime) << error;
    const auto replies = Play(*runtime, {R"({"do":"boot"})", R"({"do":"log"})"});
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    // The catalogue is installed but empty: one bad entry costs the first entry too, while the
    // boot itself still succeeds.
    ASSERT_TRUE(runtime->gameServices()->catalogue());
    EXPECT_TRUE(runtime->gameServices()->catalogue()->empty());
    const json& lines = replies[1]["value"];
    ASSERT_FALSE(lines.empty());
    // The error has to be the first line of the log, ahead of what the boot writes.
    EXPECT_EQ(lines[0]["level"], "error");
    EXPECT_THAT(lines[0]["text"].get<std::string>(), HasSubstr("assets/levels.json: entry 1"));
}

// Uses the services before any boot, so their effects can't depend on a loaded scene.
TEST_F(RuntimeSetup, TheDesktopServicesWriteWhereTheSettingsSayAndTakeNoScript) {
    Write(assets_->path() / "config" / "settings.json",
          R"({"analytics":{"file":"events.jsonl","gameKey":"k"},"leaderboard":{"boards":{"levels":"lb.levels"}}})");
    std::string error;
    auto runtime = Create(RuntimeSettings::Services::Desktop, &error);
    ASSERT_TRUE(runtime) << error;
    runtime->gameServices()->analytics().CustomEvent("Level Reported: 2");
    runtime->gameServices()->leaderboard().SubmitScore(game::kLevelsLeaderboard, 7);
    EXPECT_TRUE(fs::exists(data_->path() / "events.jsonl"));
    // The settings map the board "levels" to "lb.levels", and the store key is that id behind
    // "Leaderboard.", so the score 7 is found under "Leaderboard.lb.levels".
    EXPECT_EQ(runtime->store().GetInt("Leaderboard.lb.levels"), 7);
    const auto replies = Play(*runtime, {R"({"do":"boot"})", R"({"do":"service","name":"analytics","action":"calls"})"});
    // Desktop services keep no list of calls for a script to ask for, so the command gets an error
    // that names them.
    EXPECT_THAT(replies[1]["error"].get<std::string>(), HasSubstr("desktop services"));
}

// The data folder's settings lie over the shipped ones. A file name with "../" would lead out of
// that folder, so it is refused, and the shipped name stays in force.
TEST_F(RuntimeSetup, ABrokenSettingsFileInTheDataFolderCostsOnlyItsOverrides) {
    Write(data_->path() / "settings.json", R"({"analytics":{"file":"../outside"}})");
    std::string error;
    ::testing::internal::CaptureStderr();
    auto runtime = Create(RuntimeSettings::Services::Desktop, &error);
    // The capture ends before the first assertion; a failed one would return early and leave
    // stderr captured for later tests.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(runtime) << error;
    EXPECT_EQ(runtime->serviceSettings().analytics.file, "analytics.jsonl");
    EXPECT_THAT(stderrText, HasSubstr("analytics: \"file\" must be a plain file name"));
    EXPECT_THAT(stderrText, HasSubstr("the shipped settings are used without it"));
}

// The shipped settings have nothing to fall back on, unlike the overrides above, so the same kind
// of fault gives no runtime at all, just an error with the file and the missing key.
TEST_F(RuntimeSetup, BrokenShippedSettingsStopTheStartWithTheFileNamed) {
    Write(assets_->path() / "config" / "settings.json", R"({"analytics":{},"leaderboard":{"boards":{}}})");
    std::string error;
    EXPECT_FALSE(Create(RuntimeSettings::Services::Scripted, &error));
    EXPECT_THAT(error, HasSubstr("config/settings.json"));
    EXPECT_THAT(error, HasSubstr("analytics: missing \"file\""));
}

}  // namespace
}  // namespace app
