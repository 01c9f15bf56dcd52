// What the runtime sets up before the first scene: the catalogue in GameServices, the platform services and their
// settings, the game's view of the screen, the seed and the scene list.
#include <filesystem>
#include <fstream>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/runtime/Runtime.h"
#include "engine/random/Random.h"
#include "game/store/SpecialOfferManager.h"
#include "tests/support/GameRuntime.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runtimes on an assets folder that is the real one except for the files a test writes into it.
class RuntimeSetup : public ::testing::Test {
protected:
    // Builds the assets folder in two ways: what the tests leave alone is linked to the source
    // tree, while the config folder and the level list are skipped here and copied below.
    void SetUp() override {
        const fs::path real = KALIMOR_SOURCE_ASSETS;
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "config" && entry.path().filename() != "levels.json")
                fs::create_directory_symlink(entry.path(), assets_ / entry.path().filename());
        // These have to be real copies, because Write truncates a file in place and through a link
        // it would empty the one in the source tree.
        fs::create_directories(assets_ / "config");
        fs::copy_file(real / "config" / "settings.json", assets_ / "config" / "settings.json");
        fs::copy_file(real / "levels.json", assets_ / "levels.json");
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // runtime created on the next line reads it. The parent folder must already exist; a failed
    // open goes unreported.
    void Write(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::trunc) << text; }

    // Keeps the data folder that GameRuntime::Settings gives. A test that has to put files there
    // before the start sets dataDir itself.
    RuntimeSettings Settings(RuntimeSettings::Services services) {
        RuntimeSettings settings = ::test::GameRuntime::Settings();
        settings.assetsDir = assets_.path();
        settings.services = services;
        return settings;
    }

    // The fixture is built anew for each test, so a file overwritten by one test is the shipped
    // copy again in the next.
    const engine::TempFolder assets_ = ::test::NewTempFolder("kalimor-runtime-assets-");
};

TEST_F(RuntimeSetup, BootInstallsTheShippedCatalogueOrTheScriptsLevelsBeforeTheSceneLoads) {
    ::test::GameRuntime shipped{Settings(RuntimeSettings::Services::Scripted)};
    EXPECT_FALSE(shipped.runtime().gameServices()->catalogue());  // nothing until a scene is about to load
    // Play answers with one reply per command, in order, so replies[0] belongs to the boot.
    auto replies = shipped.Play({R"({"do":"boot"})"});
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    ASSERT_TRUE(shipped.runtime().gameServices()->catalogue());
    // A floor instead of an exact count: the shipped list may change size, yet an empty catalogue
    // still fails here.
    EXPECT_GT(shipped.runtime().gameServices()->catalogue()->size(), 10u);

    ::test::GameRuntime scripted{Settings(RuntimeSettings::Services::Scripted)};
    replies = scripted.Play({R"({"do":"boot","levels":[{"spriteName":"cat","correctName":"قط","level":3}],"screen":[1536,2048]})"});
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    const game::GameServices& services = *scripted.runtime().gameServices();
    // One entry, so the script's levels replace the shipped ones and are not added to them. The
    // entry sits at index 0 though its level is 3: position and level number are separate.
    ASSERT_EQ(services.catalogue()->size(), 1u);
    EXPECT_EQ(services.catalogue()->at(0).level, 3);
    EXPECT_EQ(services.screen().width, 1536);
}

TEST_F(RuntimeSetup, AShippedCatalogueThatBreaksARuleIsLoggedAndNoRoundHasLevels) {
    // Entries are counted from 0, so the empty correctName in the second one is reported as entry
    // 1. The valid first entry is dropped with it: the catalogue is installed, but empty.
    Write(assets_ / "levels.json",
          R"([{"spriteName":"cat","correctName":"قط","level":1},{"spriteName":"cat","correctName":"","level":2}])");
    ::test::GameRuntime game{Settings(RuntimeSettings::Services::Scripted)};
    const auto replies = game.Play({R"({"do":"boot"})", R"({"do":"log"})"});
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    ASSERT_TRUE(game.runtime().gameServices()->catalogue());
    EXPECT_TRUE(game.runtime().gameServices()->catalogue()->empty());
    const json& lines = replies[1]["value"];
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["level"], "error");
    EXPECT_THAT(lines[0]["text"].get<std::string>(), HasSubstr("assets/levels.json: entry 1"));
}

TEST_F(RuntimeSetup, TheDesktopServicesWriteWhereTheSettingsSayAndTakeNoScript) {
    // This replaces the shipped settings, not the player's overrides. The board id given here
    // becomes the end of the store key: a score for "levels" is kept under
    // "Leaderboard.lb.levels".
    Write(assets_ / "config" / "settings.json",
          R"({"analytics":{"file":"events.jsonl","gameKey":"k"},"leaderboard":{"boards":{"levels":"lb.levels"}}})");
    ::test::GameRuntime game{Settings(RuntimeSettings::Services::Desktop)};
    // Both services are used before any boot, so they have to be ready as soon as the runtime is
    // constructed.
    game.runtime().gameServices()->analytics().CustomEvent("Level Reported: 2");
    game.runtime().gameServices()->leaderboard().SubmitScore(game::kLevelsLeaderboard, 7);
    EXPECT_TRUE(fs::exists(game.dataDir() / "events.jsonl"));
    EXPECT_EQ(game.runtime().store().GetInt("Leaderboard.lb.levels"), 7);
    const auto replies = game.Play({R"({"do":"boot"})", R"({"do":"service","name":"analytics","action":"calls"})"});
    EXPECT_THAT(replies[1]["error"].get<std::string>(), HasSubstr("desktop services"));
}

TEST_F(RuntimeSetup, ABrokenSettingsFileInTheDataFolderCostsOnlyItsOverrides) {
    const engine::TempFolder data = ::test::NewTempFolder("kalimor-runtime-data-");
    // The data folder's file is laid over the shipped one. Its analytics name contains a path,
    // which breaks the plain file name rule, so the override is rejected while the start goes on.
    Write(data / "settings.json", R"({"analytics":{"file":"../outside"}})");
    RuntimeSettings settings = Settings(RuntimeSettings::Services::Desktop);
    settings.dataDir = data.path();
    std::string error;
    ::testing::internal::CaptureStderr();
    // Created directly, without a driver session, so the complaint is read from stderr; the
    // capture has to surround this call.
    auto runtime = Runtime::Create(settings, &error);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(runtime) << error;
    // The name from the copy made in SetUp, which this test leaves as shipped.
    EXPECT_EQ(runtime->serviceSettings().analytics.file, "analytics.jsonl");
    EXPECT_THAT(stderrText, HasSubstr("analytics: \"file\" must be a plain file name"));
    EXPECT_THAT(stderrText, HasSubstr("the shipped settings are used without it"));
}

TEST_F(RuntimeSetup, WhatTheStartUpMetReachesTheDriversLogOneLineEach) {
    // A damaged store moved aside, settings the player emptied, and a sound that cannot be read: all of it is met
    // before a driver session exists, and its first `log` still says each once.
    const engine::TempFolder data = ::test::NewTempFolder("kalimor-runtime-data-");
    // Filler bytes where the store's file belongs, written before the runtime opens it, so the
    // store finds it damaged and moves it aside.
    Write(data / Runtime::kStoreFile, std::string(4096, 'x'));
    Write(data / "settings.json", "");
    // Removes only the link, not the folder it points to. A real folder filled with copies takes
    // its place, because writing popup.ogg through the link would overwrite the source sound.
    fs::remove(assets_ / "sounds");
    fs::create_directory(assets_ / "sounds");
    for (const auto& entry : fs::directory_iterator(fs::path(KALIMOR_SOURCE_ASSETS) / "sounds"))
        fs::copy_file(entry.path(), assets_ / "sounds" / entry.path().filename());
    // The four bytes that open an Ogg page with nothing after them: it starts like a sound but
    // cannot be decoded.
    Write(assets_ / "sounds" / "popup.ogg", "OggS");
    RuntimeSettings settings = Settings(RuntimeSettings::Services::Scripted);
    settings.dataDir = data.path();
    ::testing::internal::CaptureStderr();
    ::test::GameRuntime game{settings};
    // The first log takes the waiting lines and the second shows that they are gone.
    const auto replies = game.Play({R"({"do":"boot"})", R"({"do":"log"})", R"({"do":"log"})"});
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(replies[0]["ok"]) << replies[0];
    std::vector<std::string> lines;
    for (const json& line : replies[1]["value"]) {
        EXPECT_EQ(line["level"], "error") << line;
        lines.push_back(line["text"]);
    }
    // The order of the three is left open, but their number is not: a fourth line, or one said
    // twice, fails the match. The last is compared whole, the others by a part.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           HasSubstr("assets/sounds/popup.ogg: cannot be read as a sound"),
                           HasSubstr("moved the damaged file to " + (data / Runtime::kStoreFile).string()),
                           (data / "settings.json").string() + ": is empty; the shipped settings are used without it"));
    EXPECT_EQ(replies[2]["value"], json::array()) << "each was said once";
}

TEST_F(RuntimeSetup, BrokenShippedSettingsStopTheStartWithTheFileNamed) {
    // The same kind of mistake as in a player's overrides, but in the base file there is nothing
    // to fall back on, so Create returns nothing and fills in the error.
    Write(assets_ / "config" / "settings.json", R"({"analytics":{},"leaderboard":{"boards":{}}})");
    const engine::TempFolder data = ::test::NewTempFolder("kalimor-runtime-data-");
    RuntimeSettings settings = Settings(RuntimeSettings::Services::Scripted);
    settings.dataDir = data.path();
    std::string error;
    EXPECT_FALSE(Runtime::Create(settings, &error));
    EXPECT_THAT(error, HasSubstr("config/settings.json"));
    EXPECT_THAT(error, HasSubstr("analytics: missing \"file\""));
}

TEST(Runtime, TheSeedMakesTheSharedRandomGeneratorReplay) {
    // Draws from a new runtime that has not booted a scene, so the numbers depend on the seed
    // alone.
    const auto draws = [](uint64_t seed) {
        RuntimeSettings settings = ::test::GameRuntime::Settings();
        settings.seed = seed;
        ::test::GameRuntime game{settings};
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(game.engine().random().Range(0, 1000));
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

// The special offer is drawn from the shared generator as the game scene is created, before anything else draws: the
// seed's first draw picks it, so two boots on one seed agree, and the draws that follow (the rounds') come after it.
TEST(Runtime, TheGameScenesOfferIsTheSeedsFirstDrawAndTheSharedGeneratorMovesOnPastIt) {
    const int offers = static_cast<int>(game::SpecialOfferManager::ids.size());
    std::set<int> chosen;
    for (const uint64_t seed : {1u, 2u, 3u}) {
        // Repeats the expected draws outside the game. The order and the bounds must match the
        // game's own: the offer first, then the number after it.
        engine::Random reference{seed};
        const int offer = reference.Range(0, offers);
        const int next = reference.Range(0, 1000);
        chosen.insert(offer);
        for (int boot = 0; boot < 2; ++boot) {
            RuntimeSettings settings = ::test::GameRuntime::Settings();
            settings.seed = seed;
            ::test::GameRuntime game{settings};
            game.Boot();
            const game::SpecialOfferManager* manager = game::SpecialOfferManager::Instance(game.engine());
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->chosenOffer, offer) << "seed " << seed << ", boot " << boot;
            // Equal to the reference's second draw only if the boot took a single number. Another
            // draw during scene creation would shift this one.
            EXPECT_EQ(game.engine().random().Range(0, 1000), next) << "seed " << seed << ", boot " << boot;
        }
    }
    // Without this, seeds that all led to the same offer would let a fixed choice pass.
    EXPECT_GT(chosen.size(), 1u) << "the seeds should choose more than one offer";
}

TEST(Runtime, SceneFoldersReplaceScenesByNameAndAddTheirOthersInNameOrder) {
    const engine::TempFolder root = ::test::NewTempFolder("kalimor-scenes-test-");
    const auto touch = [](const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "{}";
    };
    const auto one = root / "one", two = root / "two";
    touch(one / "game.json");
    touch(one / "zeta.json");
    touch(one / "notes.txt");
    touch(two / "game.json");
    touch(two / "alpha.json");
    touch(two / "zeta.json");
    // The earlier folder wins a shared name, so game.json and zeta.json come from "one". The
    // built-in scenes keep their places, with splash.json staying as it is; the additions follow
    // by name across folders, so alpha from "two" precedes zeta from "one". notes.txt is not a
    // scene and is left out.
    const auto files = Runtime::SceneFiles({one, two});
    EXPECT_THAT(files, ElementsAre("splash.json", (one / "game.json").string(), (two / "alpha.json").string(),
                                   (one / "zeta.json").string()));
}

}  // namespace
}  // namespace app
