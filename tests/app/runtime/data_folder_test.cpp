// The player's data folder: where it is when none is given, and one game on it at a time, so a second game never
// writes its stale copy of the record over what the first one saved.
#include "app/runtime/DataFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <stdexcept>

#include "app/runtime/Runtime.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/DesktopGame.h"
#include "tests/support/GameRuntime.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::DesktopGame;

// An environment of these variables alone.
Environment Only(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(PlayerDataFolder, FollowsTheXdgRulesAndRefusesWithoutAUsableHome) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string folder;  // empty: refused, with `why` in the line
        std::string why;
    };
    const Case cases[] = {
        {{{"HOME", "/home/sara"}}, "/home/sara/.local/share/kalimor", ""},
        {{{"HOME", "/home/sara"}, {"XDG_DATA_HOME", "/data/sara"}}, "/data/sara/kalimor", ""},
        // Empty is as unset, and a relative path is ignored: it would follow the working folder.
        {{{"HOME", "/home/sara"}, {"XDG_DATA_HOME", ""}}, "/home/sara/.local/share/kalimor", ""},
        {{{"HOME", "/home/sara"}, {"XDG_DATA_HOME", "data"}}, "/home/sara/.local/share/kalimor", ""},
        // Without a home, an absolute XDG_DATA_HOME is all it needs.
        {{{"XDG_DATA_HOME", "/data/sara"}}, "/data/sara/kalimor", ""},
        {{{"HOME", ""}, {"XDG_DATA_HOME", ""}}, "", "HOME is empty and XDG_DATA_HOME is empty"},
        {{}, "", "HOME is not set and XDG_DATA_HOME is not set"},
        {{{"HOME", "home/sara"}, {"XDG_DATA_HOME", "./data"}}, "",
         "HOME (\"home/sara\") is not absolute and XDG_DATA_HOME (\"./data\") is not absolute"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& [name, value] : c.environment) trace += name + "=\"" + value + "\" ";
        SCOPED_TRACE(trace);
        std::string error;
        const std::optional<fs::path> folder = PlayerDataFolder(Only(c.environment), &error);
        if (c.folder.empty()) {
            EXPECT_FALSE(folder) << *folder;
            EXPECT_EQ(error, "no folder for the saved game: " + c.why + "; give one with --data-dir DIR");
        } else {
            EXPECT_EQ(folder, fs::path(c.folder)) << error;
        }
    }
}

TEST(DataFolderHold, SaysWhoHoldsTheFolderOrThatItCannotBeWritten) {
    const engine::TempFolder dir = ::test::NewTempFolder("kalimor-hold-");
    const DataFolderHold first = HoldDataFolder(dir.path());
    ASSERT_TRUE(first.lock) << first.line;
    EXPECT_EQ(first.refusal, DataFolderHold::Refusal::None);
    EXPECT_TRUE(fs::exists(dir / kDataFolderLockFile));

    const DataFolderHold second = HoldDataFolder(dir.path());
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.refusal, DataFolderHold::Refusal::Held);
    EXPECT_EQ(second.line, "the game is already running on the data folder " + dir.path().string() + " (process " +
                               std::to_string(::getpid()) + "): close it first, or give another folder with --data-dir DIR");

    const DataFolderHold readOnly = HoldDataFolder("/sys");
    EXPECT_FALSE(readOnly.lock);
    EXPECT_EQ(readOnly.refusal, DataFolderHold::Refusal::Unwritable);
    EXPECT_EQ(readOnly.line, "cannot use the data folder /sys: it cannot be written (Permission denied); give a folder "
                             "that can be written with --data-dir DIR");
}

// A purchase confirmed in one game, and another started on the same folder afterwards: it cannot start, so the grant
// the first one saved is what the next game finds, and the store's record of the token agrees with it.
TEST(DataFolderHold, ASecondGameOnTheFolderIsRefusedSoAConfirmedPurchaseStaysSaved) {
    DesktopGame desktop(R"({"store":{"sandbox":true}})");
    {
        auto first = desktop.Start();
        DesktopGame::BuyInSandbox(*first, "Buy1k");
        ASSERT_EQ(DesktopGame::Coins(*first), 250 + 1000);

        std::string error;
        StartFailure failure = StartFailure::Fault;
        EXPECT_FALSE(Runtime::Create(::test::GameRuntime::DesktopSettings(desktop.dataDir()), &error, &failure));
        EXPECT_EQ(failure, StartFailure::FolderHeld);
        EXPECT_THAT(error, HasSubstr("the game is already running on the data folder " + desktop.dataDir().string()));
        EXPECT_THROW(desktop.Start(), std::runtime_error);
        EXPECT_EQ(DesktopGame::Coins(*first), 250 + 1000);
    }
    // Once the first game has gone, the next one starts, on what it saved.
    auto next = desktop.Start();
    EXPECT_EQ(DesktopGame::Coins(*next), 250 + 1000);
    EXPECT_TRUE(game::SaveDataManager::Instance(next->engine())->SaveData().noAds);
}

}  // namespace
}  // namespace app
