/*
 * Drives the component that holds the player's record through its whole life: loading at creation,
 * correction or backup of bad stored values, writing at save moments, and survival across scene
 * loads. A test usually seeds the store, creates a manager, changes the record through the
 * reference it hands out, and then triggers an engine event or a direct save. Results are checked
 * in two places, the open store and a second store opened on the same file, because a value can
 * sit in memory without being on disk. Stored text has to be in place before the manager is
 * created.
 */
#include "game/save/SaveDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/RecordJson.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "tests/support/RawStore.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The default record as compact JSON. It serves both as the text expected from a first save and as
// an input that must load back to the defaults.
constexpr const char* kNewRecordText =
    R"({"sound":true,"music":true,"levelSaveDatas":[],"coins":250,"noAds":false,"doubleTime":false,"infiniteHints":false})";

// A store in a fresh folder, an engine with the game's services installed, and the engine's error lines.
class SaveDataManagerTest : public ::testing::Test {
protected:
    // The store comes first because the services are installed with a reference to it. Log capture
    // starts before any manager exists, so lines written while one is being created are counted
    // too.
    void SetUp() override {
        store_ = OpenStore();
        ASSERT_NE(store_, nullptr);
        engine_ = std::make_unique<engine::Engine>();
        engine_->log().StartCapture();
        GameServices::Install(*engine_, *store_, doubles_.bundle());
    }
    // The engine goes first: its services refer to the store, and the file must be closed before a
    // test moves on to another folder.
    void TearDown() override {
        engine_.reset();
        store_.reset();
    }
    // For a table of stored texts: each case on a new folder, store and engine.
    void StartOver() {
        // GoogleTest has already run SetUp() once before the test body, so that first set is taken
        // down before dir_ is replaced. storeErrors_ is not cleared here and keeps growing over
        // the cases.
        TearDown();
        dir_ = ::test::NewTempFolder("kalimor-save-");
        SetUp();
    }
    // The same, on a store file that another program has written these entries into.
    void StartOverWith(const std::string& values) {
        TearDown();
        dir_ = ::test::NewTempFolder("kalimor-save-");
        // The table is made before the store first opens the file. Its value column has no
        // declared type, so SQLite keeps each value in the kind it was written as: 5 stays an
        // integer and does not become a text. The values argument is pasted in as SQL, so it must
        // be complete row literals.
        ASSERT_EQ(::test::RawStoreExec(dir_ / "prefs.sqlite",
                                       "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                                       "INSERT INTO preferences VALUES " + values),
                  "");
        SetUp();
    }

    std::unique_ptr<engine::PreferenceStore> OpenStore() {
        std::string error;
        // Errors that the store reports while in use go to storeErrors_, apart from the engine log
        // that Errors() reads; a failure to open comes back through error instead.
        auto store = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error,
                                                   [this](std::string line) { storeErrors_.push_back(line); });
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    // What a later run of the game would find on disk.
    std::optional<std::string> DurableText(std::string_view key = SaveDataManager::kKey) {
        // A second store on the same file sees only what store_ has saved, not its pending
        // changes. That makes this the test for durability, while store_->GetString() also shows
        // unsaved values.
        auto reopened = OpenStore();
        return reopened ? reopened->GetString(key) : std::nullopt;
    }

    // The engine owns the component, so the reference is good only until the object's destruction
    // completes or the engine is reset.
    SaveDataManager& CreateManager(engine::SceneObject* parent = nullptr) {
        return engine_->CreateObject("SaveDataManager", parent).AddComponent<SaveDataManager>();
    }
    // Reading does not empty the capture, so the list covers everything since SetUp(). An error
    // from one step still counts in later checks on the same engine.
    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        for (const auto& line : engine_->log().captured())
            if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
        return lines;
    }

    // Members are destroyed in reverse order, so the engine goes before the doubles and the store,
    // the store before the error list its callback writes to, and the folder last.
    engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-save-");
    std::vector<std::string> storeErrors_;
    std::unique_ptr<engine::PreferenceStore> store_;
    const ::test::ScriptedServices doubles_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SaveDataManagerTest, StoresTheRecordAsCompactJsonInTableOrder) {
    SaveDataManager& manager = CreateManager();
    // The reference is the live record: changing its fields is enough, and the manager writes
    // whatever they hold at the next save moment.
    SaveData& data = manager.SaveData();
    data.levelSaveDatas.push_back({3, true});
    data.coins = 255;
    engine_->Quit();

    const std::string expected =
        R"({"sound":true,"music":true,"levelSaveDatas":[{"levelIndex":3,"wonLevel":true}],"coins":255,"noAds":false,"doubleTime":false,"infiniteHints":false})";
    // The first check reads the open store, the second the file, so a text that was set but never
    // saved would pass here and fail on the next line.
    EXPECT_EQ(store_->GetString("SaveData"), expected);
    EXPECT_EQ(DurableText(), expected);
}

TEST_F(SaveDataManagerTest, FirstStartHoldsDefaultsAndStoresNothingUntilASaveMoment) {
    SaveDataManager& manager = CreateManager();
    EXPECT_EQ(SaveDataManager::Instance(*engine_), &manager);
    const SaveData& data = manager.SaveData();
    EXPECT_EQ(data, SaveData{});
    EXPECT_TRUE(data.sound);
    EXPECT_TRUE(data.music);
    EXPECT_TRUE(data.levelSaveDatas.empty());
    EXPECT_EQ(data.coins, 250);
    EXPECT_FALSE(data.noAds || data.doubleTime || data.infiniteHints);

    // Running frames is no save moment: neither the key nor a pending change may appear, even
    // though the manager already holds a record.
    engine_->RunFrame(1.0 / 60);
    engine_->RunFrame(1.0 / 60);
    EXPECT_FALSE(store_->HasKey("SaveData"));
    EXPECT_FALSE(store_->HasUnsavedChanges());

    // A pause writes the record even though nothing in it has changed, so the defaults reach the
    // disk from here on.
    engine_->SetPause(true);
    EXPECT_EQ(DurableText(), kNewRecordText);
    EXPECT_THAT(Errors(), SizeIs(0));
}

TEST_F(SaveDataManagerTest, EveryFocusAndPauseChangeAndQuitWritesDurably) {
    SaveDataManager& manager = CreateManager();
    struct Moment {
        const char* name;
        void (*cause)(engine::Engine&);
    };
    // The order makes each step a real change of state: focus is lost before it is regained, the
    // pause comes before the resume, and quitting is last. The lambdas capture nothing, which lets
    // them convert to the plain function pointer in Moment.
    const Moment moments[] = {
        {"focus lost", [](engine::Engine& e) { e.SetFocus(false); }},
        {"focus regained", [](engine::Engine& e) { e.SetFocus(true); }},
        {"paused", [](engine::Engine& e) { e.SetPause(true); }},
        {"resumed", [](engine::Engine& e) { e.SetPause(false); }},
        {"quit", [](engine::Engine& e) { e.Quit(); }},
    };
    int coins = 250;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        // Each moment must write by itself: take away what the previous one left.
        store_->DeleteKey("SaveData");
        ASSERT_TRUE(store_->Save());
        // Coins run from 251 to 255, a new number for each moment, so a text left by an earlier
        // one could not satisfy the check.
        manager.SaveData().coins = ++coins;
        moment.cause(*engine_);
        const std::optional<std::string> text = DurableText();
        ASSERT_TRUE(text);
        EXPECT_THAT(*text, HasSubstr("\"coins\":" + std::to_string(coins)));
    }
}

TEST_F(SaveDataManagerTest, LosingAndRegainingFocusWritesTheSameTextTwice) {
    SaveDataManager& manager = CreateManager();
    manager.SaveData().coins = 40;
    engine_->SetFocus(false);
    const std::optional<std::string> first = DurableText();
    // Without this deletion the second read would match the first even if regaining focus wrote
    // nothing.
    store_->DeleteKey("SaveData");
    ASSERT_TRUE(store_->Save());
    engine_->SetFocus(true);
    const std::optional<std::string> second = DurableText();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
}

TEST_F(SaveDataManagerTest, ReadsBackWhatItStoredAndMissingKeysKeepDefaults) {
    struct Case {
        const char* stored;
        SaveData expected;
    };
    // The entries stand in the order 2, 0 on purpose: comparing the lists also shows that loading
    // keeps the stored order and does not sort by levelIndex.
    SaveData progress;
    progress.sound = false;
    progress.levelSaveDatas = {{2, false}, {0, true}};
    progress.coins = 12;
    progress.noAds = true;
    SaveData onlyCoins;
    onlyCoins.coins = 7;
    const Case cases[] = {
        {kNewRecordText, SaveData{}},
        {R"({"sound":false,"music":true,"levelSaveDatas":[{"levelIndex":2,"wonLevel":false},{"levelIndex":0,"wonLevel":true}],"coins":12,"noAds":true,"doubleTime":false,"infiniteHints":false})",
         progress},
        // Older or newer saves: absent keys keep their defaults, unknown keys are ignored.
        {R"({"coins":7,"addedLater":[1,2]})", onlyCoins},
        {"{}", SaveData{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Setting the text without saving is enough, since the manager reads through the same open
        // store.
        store_->SetString("SaveData", c.stored);
        SaveDataManager& manager = CreateManager();
        EXPECT_EQ(manager.SaveData(), c.expected);
        EXPECT_THAT(Errors(), SizeIs(0));
        EXPECT_FALSE(store_->HasKey("SaveData.damaged"));
        // Destruction completes during a frame. Without both steps the old manager would still be
        // the current one, and the next case's manager would remove itself instead of loading the
        // new text.
        engine_->Destroy(manager.object());
        engine_->RunFrame(0);
    }
}

TEST_F(SaveDataManagerTest, DamagedSaveIsBackedUpReportedOnceAndReplacedByANewRecord) {
    // The nesting is 100000 levels deep. The reader must refuse it as damage; one that recursed
    // for every bracket without a limit could run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The cases move from text that is no JSON, through JSON whose top level is not an object, to
    // fields of the wrong kind. 2.5 is not whole and 3000000000 is above the 32-bit maximum of
    // 2147483647, so both count as damage and are not rounded or cut. The bytes C0 80 are not
    // valid UTF-8, which spoils the record even under an unknown key.
    const std::string cases[] = {
        "",
        "   ",
        "{\"coins\":",
        "not json",
        "[]",
        "null",
        "42",
        "\"SaveData\"",
        R"({"coins":"many"})",
        R"({"sound":1})",
        R"({"coins":2.5})",
        R"({"coins":3000000000})",
        R"({"levelSaveDatas":{}})",
        R"({"levelSaveDatas":[{"levelIndex":"first"}]})",
        R"({"levelSaveDatas":[7]})",
        "{\"coins\":1,\"x\":\"\xC0\x80\"}",
        "{\"levelSaveDatas\":" + deep + "}",
    };
    for (const std::string& stored : cases) {
        // The trace is cut to 60 characters because the deeply nested case is over 200000 long.
        SCOPED_TRACE(stored.substr(0, 60));
        StartOver();
        store_->SetString("SaveData", stored);
        ASSERT_TRUE(store_->Save());

        SaveDataManager& manager = CreateManager();
        EXPECT_EQ(manager.SaveData(), SaveData{});
        const std::vector<std::string> errors = Errors();
        ASSERT_THAT(errors, SizeIs(1));
        EXPECT_THAT(errors[0], HasSubstr("SaveData"));
        EXPECT_THAT(errors[0], HasSubstr("\"SaveData.damaged\""));
        // The message must stay on one line whatever the damaged text contains.
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
        EXPECT_EQ(store_->GetString("SaveData.damaged"), stored);

        // The next save replaces the damaged text and keeps its copy, both on disk.
        manager.SaveData().coins = 99;
        engine_->SetPause(true);
        EXPECT_THAT(DurableText().value_or(""), HasSubstr("\"coins\":99"));
        EXPECT_EQ(DurableText("SaveData.damaged"), stored);
    }
}

TEST_F(SaveDataManagerTest, ValuesOutOfRangeAreCorrectedKeepingTheProgressThatCanBeKept) {
    struct Case {
        const char* stored;
        int32_t coins;
        std::vector<LevelSaveData> progress;
        const char* said;  // "" when the record is in range and nothing is said
    };
    // Here the JSON is readable and only single values are impossible, so the rest of the record
    // is kept. Coins of -50 become 0 while the entry for puzzle 3 stays. Index 1000000000 is
    // dropped but 5000 is kept, so the limit lies somewhere between them. With four bad entries
    // the message names the first three and then puts dots. An entry without wonLevel loads as
    // false.
    const Case cases[] = {
        {R"({"coins":-50,"levelSaveDatas":[{"levelIndex":3,"wonLevel":true}]})", 0, {{3, true}},
         "SaveData: the stored save holds values out of range (coins -50, set to 0); it is kept under "
         "\"SaveData.damaged\" and play goes on from the corrected save"},
        {R"({"coins":10,"levelSaveDatas":[{"levelIndex":-7},{"levelIndex":1,"wonLevel":true},{"levelIndex":1000000000}]})",
         10, {{1, true}},
         "SaveData: the stored save holds values out of range (2 progress entries at no possible puzzle dropped "
         "(levelIndex -7, 1000000000)); it is kept under \"SaveData.damaged\" and play goes on from the corrected save"},
        {R"({"coins":-1,"levelSaveDatas":[{"levelIndex":-1},{"levelIndex":-2},{"levelIndex":-3},{"levelIndex":-4}]})", 0, {},
         "SaveData: the stored save holds values out of range (coins -1, set to 0; 4 progress entries at no possible "
         "puzzle dropped (levelIndex -1, -2, -3, ...)); it is kept under \"SaveData.damaged\" and play goes on from "
         "the corrected save"},
        // The top of the coin range is a balance like any other, and an entry beyond today's catalogue may be
        // tomorrow's puzzle.
        {R"({"coins":2147483647,"levelSaveDatas":[{"levelIndex":0},{"levelIndex":5000,"wonLevel":true}]})", 2147483647,
         {{0, false}, {5000, true}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StartOver();
        store_->SetString("SaveData", c.stored);
        ASSERT_TRUE(store_->Save());

        SaveDataManager& manager = CreateManager();
        EXPECT_EQ(manager.SaveData().coins, c.coins);
        EXPECT_EQ(manager.SaveData().levelSaveDatas, c.progress);
        // An empty expected message marks a record in range: then there must be neither an error
        // nor a backup key.
        if (*c.said) {
            EXPECT_THAT(Errors(), ::testing::ElementsAre(c.said));
            EXPECT_EQ(store_->GetString("SaveData.damaged"), c.stored);
        } else {
            EXPECT_THAT(Errors(), SizeIs(0));
            EXPECT_FALSE(store_->HasKey("SaveData.damaged"));
        }
        // The corrected record is what the next save writes; the original stays beside it.
        engine_->SetPause(true);
        // Reading the file back into a fresh record and comparing whole records shows that the
        // corrections were saved, not just applied in memory.
        SaveData written;
        ASSERT_TRUE(engine::FromJsonText(DurableText().value_or(""), written, nullptr));
        EXPECT_EQ(written, manager.SaveData());
        if (*c.said) {
            EXPECT_EQ(DurableText("SaveData.damaged"), c.stored);
        }
    }
}

// A value that is no text at all, as another program may leave it, is damage too: kept aside exactly as it was, said
// in one line, and play starts from a new record, which the next save writes beside the copy.
TEST_F(SaveDataManagerTest, AStoredValueOfAnotherKindIsDamageKeptExactly) {
    struct Case {
        const char* stored;  // as SQLite writes it down
        const char* kind;
    };
    const Case cases[] = {
        {"X'7B22636F696E73223A39397D'", "binary data"},  // the bytes of {"coins":99}, but not as a text
        {"X''", "binary data"},
        {"NULL", "NULL"},
        {"5", "a whole number"},
        {"2.5", "a floating-point number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The literal goes in without added quotes, so NULL, 5 and 2.5 are stored as those kinds
        // and not as texts.
        StartOverWith(std::string("('SaveData', ") + c.stored + ")");

        SaveDataManager& manager = CreateManager();
        EXPECT_EQ(manager.SaveData(), SaveData{});
        EXPECT_THAT(Errors(), ::testing::ElementsAre("SaveData: the stored save cannot be read (it holds " +
                                                     std::string(c.kind) +
                                                     ", not a text); it is kept under \"SaveData.damaged\" and play "
                                                     "starts from a new save"));
        engine_->SetPause(true);
        EXPECT_EQ(DurableText(), kNewRecordText);
        // Comparing SQL literals checks the kind as well as the content: a 5 copied as a text
        // would come back in quotes and fail.
        EXPECT_EQ(::test::RawStoreQuoted(dir_ / "prefs.sqlite", "SaveData.damaged"), c.stored);
    }
}

TEST_F(SaveDataManagerTest, AnEarlierBackupIsNeverOverwritten) {
    store_->SetString("SaveData.damaged", "first damage");
    store_->SetString("SaveData.damaged.2", "second damage");
    store_->SetString("SaveData", "third damage");
    SaveDataManager& manager = CreateManager();
    // The plain name and the one ending in .2 are taken, so the copy goes to the first free name,
    // which ends in .3. Numbering starts at 2 because the plain name counts as the first.
    EXPECT_EQ(manager.lastBackupKey(), "SaveData.damaged.3");
    EXPECT_EQ(store_->GetString("SaveData.damaged"), "first damage");
    EXPECT_EQ(store_->GetString("SaveData.damaged.2"), "second damage");
    EXPECT_EQ(store_->GetString("SaveData.damaged.3"), "third damage");
    ASSERT_THAT(Errors(), SizeIs(1));
    EXPECT_THAT(Errors()[0], HasSubstr("\"SaveData.damaged.3\""));
}

TEST_F(SaveDataManagerTest, ASecondManagerRemovesItselfAndLeavesTheFirstAlone) {
    SaveDataManager& first = CreateManager();
    first.SaveData().coins = 999;
    // Keeping the address shows that the second manager neither replaces nor reloads the record;
    // other code may be holding this reference.
    SaveData* record = &first.SaveData();

    SaveDataManager& second = CreateManager();
    // The handle is taken while the object still exists. After the frame below, the reference
    // called second must no longer be used, but the handle can still be asked whether its object
    // is alive.
    engine::Handle<engine::SceneObject> secondObject = second.object().handle();
    EXPECT_TRUE(second.object().IsDestroyed());
    EXPECT_EQ(SaveDataManager::Instance(*engine_), &first);
    EXPECT_EQ(&first.SaveData(), record);
    EXPECT_EQ(first.SaveData().coins, 999);

    // Before its destruction completes the second one still gets notifications; it must not save its own record.
    engine_->SetFocus(false);
    // A write from the second manager would have put its default of 250 coins here.
    EXPECT_THAT(DurableText().value_or(""), HasSubstr("\"coins\":999"));

    engine_->RunFrame(1.0 / 60);
    EXPECT_FALSE(secondObject.Alive());
    EXPECT_EQ(SaveDataManager::Instance(*engine_), &first);
}

TEST_F(SaveDataManagerTest, DetachesFromItsParentAndKeepsItsRecordAcrossSceneLoads) {
    int builds = 0;
    engine_->SetSceneBuilder(1, [&](int, std::string*) {
        // The builder returns a function that fills the scene, and builds counts how often that
        // function really runs.
        return std::function<void(engine::Engine&)>([&](engine::Engine& e) {
            ++builds;
            engine::SceneObject& managers = e.CreateObject("Managers");
            e.CreateObject("SaveDataManager", &managers).AddComponent<SaveDataManager>();
        });
    });
    ASSERT_TRUE(engine_->LoadScene(0));
    SaveDataManager* manager = SaveDataManager::Instance(*engine_);
    ASSERT_NE(manager, nullptr);
    // The scene puts the manager under a parent, so it must have moved itself to the top level; as
    // a child it would share the fate of a parent that belongs to the scene.
    EXPECT_EQ(manager->object().parent(), nullptr);
    EXPECT_TRUE(manager->object().keptAcrossSceneLoads());
    SaveData* record = &manager->SaveData();
    record->coins = 321;  // not saved yet

    // The second load builds another manager, which finds the first one in place and removes
    // itself. The frame that follows lets that removal complete before the count.
    ASSERT_TRUE(engine_->LoadScene(0));
    engine_->RunFrame(1.0 / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(SaveDataManager::Instance(*engine_), manager);
    EXPECT_EQ(&manager->SaveData(), record);
    EXPECT_EQ(record->coins, 321);
    int managers = 0;
    for (engine::Component* c : engine_->components())
        if (dynamic_cast<SaveDataManager*>(c) && !c->IsDestroyed()) ++managers;
    EXPECT_EQ(managers, 1);
    // The 321 coins survived in memory alone: loading a scene is not a save moment.
    EXPECT_FALSE(store_->HasKey("SaveData"));
}

TEST_F(SaveDataManagerTest, SaveNowWritesDurablyAndSkipsTheDiskWhenNothingChanged) {
    SaveDataManager& manager = CreateManager();
    manager.SaveData().coins = 260;  // a grant
    ASSERT_TRUE(manager.SaveNow());
    EXPECT_THAT(DurableText().value_or(""), HasSubstr("\"coins\":260"));

    // An unrelated pending change shows whether a second SaveNow() went to the disk.
    store_->SetString("other", "pending");
    ASSERT_TRUE(manager.SaveNow());
    EXPECT_TRUE(store_->HasUnsavedChanges());

    manager.SaveData().levelSaveDatas.push_back({0, true});  // a settled round
    ASSERT_TRUE(manager.SaveNow());
    // The flag is clear because a changed record makes SaveNow() save the whole store, which takes
    // the pending "other" entry with it.
    EXPECT_FALSE(store_->HasUnsavedChanges());
    EXPECT_THAT(DurableText().value_or(""), HasSubstr(R"("levelSaveDatas":[{"levelIndex":0,"wonLevel":true}])"));

    // Someone replaced the stored text: SaveNow() writes the record again rather than trusting its memory.
    store_->SetString("SaveData", "{}");
    ASSERT_TRUE(store_->Save());
    ASSERT_TRUE(manager.SaveNow());
    EXPECT_THAT(DurableText().value_or(""), HasSubstr("\"coins\":260"));
}

TEST_F(SaveDataManagerTest, AFailedSaveIsNotTakenForDurableByTheNextSaveNow) {
    SaveDataManager& manager = CreateManager();
    // This puts the default record on disk first, so the manager has a successful save to remember
    // when the next one fails.
    ASSERT_TRUE(manager.Save());

    // Another program holds the file, so the next save fails after the store's short wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store cannot write until the
    // ROLLBACK below releases it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    manager.SaveData().coins = 270;
    EXPECT_FALSE(manager.Save());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The store reports the failed write through its own callback, and once only.
    ASSERT_THAT(storeErrors_, SizeIs(1));

    // The store already holds the same text in memory; only the disk lacks it, and SaveNow() must write it.
    ASSERT_TRUE(manager.SaveNow());
    EXPECT_FALSE(store_->HasUnsavedChanges());
    EXPECT_THAT(DurableText().value_or(""), HasSubstr("\"coins\":270"));
}

TEST_F(SaveDataManagerTest, WithoutServicesItSaysSoOnceAndStillYieldsARecord) {
    // This engine never gets GameServices::Install(), so its manager has no store to read from or
    // write to.
    engine::Engine bare;
    bare.log().StartCapture();
    SaveDataManager& manager = bare.CreateObject("SaveDataManager").AddComponent<SaveDataManager>();
    EXPECT_EQ(manager.SaveData(), SaveData{});
    bare.SetFocus(false);
    // Both the focus change and this direct call fail to save, yet neither may add a line: the one
    // captured below is the only report.
    EXPECT_FALSE(manager.Save());
    const auto lines = bare.log().captured();
    ASSERT_THAT(lines, SizeIs(1));
    EXPECT_THAT(lines[0].text, HasSubstr("no GameServices"));
}

}  // namespace
}  // namespace game
