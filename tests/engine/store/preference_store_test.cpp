#include "engine/store/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "tests/support/FileText.h"
#include "tests/support/RawStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using ::test::RawStoreExec;
using ::test::RawStoreQuoted;
using ::test::ReadFile;
using ::test::WriteFile;

// GoogleTest builds a new fixture for each test, so no test sees another's folder, file or
// reports.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Returns null after recording the failure: an ASSERT cannot be used in a function that
    // returns a value, so a test that must stop on a failed open checks the pointer itself.
    std::unique_ptr<PreferenceStore> Open() {
        std::string error;
        // The callback holds a pointer to the fixture. That works because stores are locals of the
        // test body and are destroyed before the fixture.
        auto store = PreferenceStore::Open(file_, &error, [this](std::string line) { errors_.push_back(line); });
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    const TempFolder dir_ = ::test::NewTempFolder("kalimor-prefs-");
    // The "data" folder is not created here, so a first Open has to make it; tests that place a
    // file before opening create it themselves. This member is built from dir_ and must stay
    // declared after it.
    const fs::path file_ = dir_ / "data" / "prefs.sqlite";
    std::vector<std::string> errors_;
};

TEST_F(PreferenceStoreTest, EachKindRoundTripsAndKindsAreNotConfused) {
    {
        auto store = Open();
        // The two ends of the range expose a detour through a double: the maximum, 2^63 - 1, would
        // round to 2^63.
        store->SetInt("int", std::numeric_limits<int64_t>::min());
        store->SetInt("max", std::numeric_limits<int64_t>::max());
        store->SetFloat("float", 3.0);  // a whole-number float must stay a float, not turn into an integer
        // 0.1 has no exact binary form and is compared with exact equality below, so the identical
        // double must come back, not a nearby one.
        store->SetFloat("tenth", 0.1);
        store->SetString("text", "42");  // a numeric-looking text must stay a text
        store->SetString("empty", "");
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("int"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(store->GetFloat("float"), 3.0);
    EXPECT_EQ(store->GetFloat("tenth"), 0.1);
    EXPECT_EQ(store->GetString("text"), "42");
    // An empty text is a value in its own right: the getter returns an optional, and a lost key
    // would give nullopt, which does not equal "".
    EXPECT_EQ(store->GetString("empty"), "");

    // Getters do not convert. Asking for another kind gives nullopt even where a conversion looks
    // possible, as with the text "42" read as an integer.
    EXPECT_EQ(store->GetFloat("int"), std::nullopt);
    EXPECT_EQ(store->GetString("int"), std::nullopt);
    EXPECT_EQ(store->GetInt("float"), std::nullopt);
    EXPECT_EQ(store->GetString("float"), std::nullopt);
    EXPECT_EQ(store->GetInt("text"), std::nullopt);
    EXPECT_EQ(store->GetFloat("text"), std::nullopt);

    // The fallback also covers a key that exists with another kind: "text" holds "42", yet GetInt
    // gives -1. It gives way only when the kind matches, as GetString on the same key shows.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("missing", 2.5), 2.5);
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    EXPECT_EQ(store->GetString("text", "none"), "42");
    // Absent keys and kind mismatches are ordinary answers and are not reported as errors.
    EXPECT_THAT(errors_, IsEmpty());

    // Writing another kind under a key replaces the value and its kind.
    store->SetString("int", "now a text");
    EXPECT_EQ(store->GetInt("int"), std::nullopt);
    EXPECT_EQ(store->GetString("int"), "now a text");
}

TEST_F(PreferenceStoreTest, ChangesAreReadableAtOnceButOnlySavedOnesSurviveReopening) {
    {
        auto store = Open();
        store->SetInt("saved", 1);
        ASSERT_TRUE(store->Save());
        // One new key and one overwritten key are left pending when the scope ends. Destroying the
        // store does not save them, so the reopened store has 1 for "saved", not 3.
        store->SetInt("unsaved", 2);
        store->SetInt("saved", 3);
        EXPECT_EQ(store->GetInt("unsaved"), 2);
        EXPECT_EQ(store->GetInt("saved"), 3);
        EXPECT_TRUE(store->HasUnsavedChanges());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("saved"), 1);
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_FALSE(store->HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, DeletesAreBufferedAndSavedLikeWrites) {
    {
        auto store = Open();
        for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("b");
        // Deleting an unknown key is harmless, and the Save that follows still succeeds.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("a"));
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        store->DeleteAll();
        store->SetString("after", "x");  // written after the wipe, so it must survive it
        // Entries shows the pending state: "a" and "c" are already gone and only "after" is left,
        // although nothing has been saved since the wipe.
        EXPECT_THAT(store->Entries(), SizeIs(1));
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    // Comparing the whole list proves that the wipe reached the file too, and that it was applied
    // before the later write.
    EXPECT_EQ(store->Entries(), (std::vector<PreferenceStore::Entry>{{"after", std::string("x")}}));
}

TEST_F(PreferenceStoreTest, ReplacingATextHandsBackTheOldOneAndSavedTextsAreKnownAsSuch) {
    auto store = Open();
    store->SetInt("record", 7);
    EXPECT_EQ(store->ReplaceString("record", "first"), "");  // a number is not handed back as text
    EXPECT_FALSE(store->IsSavedString("record", "first"));   // changed, not yet saved
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(store->IsSavedString("record", "first"));
    // The whole text must match; a prefix of the saved one is not enough.
    EXPECT_FALSE(store->IsSavedString("record", "firs"));
    // An absent key is not the same as a saved empty text.
    EXPECT_FALSE(store->IsSavedString("missing", ""));

    EXPECT_EQ(store->ReplaceString("record", "second"), "first");
    EXPECT_EQ(store->GetString("record"), "second");
    EXPECT_FALSE(store->IsSavedString("record", "second"));
    store->SetString("record", "first");  // the saved text again, but as a change not yet saved
    EXPECT_FALSE(store->IsSavedString("record", "first"));
    ASSERT_TRUE(store->Save());
    store->DeleteAll();
    store->SetString("record", "first");
    EXPECT_FALSE(store->IsSavedString("record", "first"));  // the wipe is not saved yet
    ASSERT_TRUE(store->Save());
    // Closes this store first, so the answer below comes from a store that has only read the file
    // and never saved.
    store.reset();
    EXPECT_TRUE(Open()->IsSavedString("record", "first"));
}

// Stores made by earlier versions keep their values in the key's tree (a table without rowids); they open with every
// entry and are carried over to the current layout, which the stored text itself shows.
TEST_F(PreferenceStoreTest, AStoreInTheEarlierLayoutOpensWithEveryEntryAndIsCarriedOver) {
    ASSERT_EQ(RawStoreExec(file_, "PRAGMA journal_mode=WAL;"
                                  "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                  "INSERT INTO preferences VALUES('coins', 250), ('volume', 0.5), "
                                  "('SaveData', '{\"coins\":250}')"),
              "");
    auto layout = [&] {
        sqlite3* reader = nullptr;
        sqlite3_open(file_.c_str(), &reader);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(reader, "SELECT sql FROM sqlite_schema WHERE name = 'preferences'", -1, &query, nullptr);
        std::string sql;
        if (sqlite3_step(query) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        sqlite3_finalize(query);
        sqlite3_close(reader);
        return sql;
    };
    ASSERT_THAT(layout(), HasSubstr("WITHOUT ROWID"));

    std::vector<PreferenceStore::Entry> expected{
        {"SaveData", std::string(R"({"coins":250})")}, {"coins", int64_t{250}}, {"volume", 0.5}};
    {
        // Another program writing at that moment: the store opens in the old layout, says so once, and works.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Entries(), expected);
        ASSERT_THAT(errors_, SizeIs(1));
        EXPECT_THAT(errors_[0], HasSubstr("keeping the old one"));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        store->SetInt("coins", 260);
        ASSERT_TRUE(store->Save());
        errors_.clear();
    }
    ASSERT_THAT(layout(), HasSubstr("WITHOUT ROWID"));
    expected[1].value = int64_t{260};
    {
        auto store = Open();
        EXPECT_EQ(store->Entries(), expected);
        EXPECT_FALSE(store->HasUnsavedChanges());
        store->SetInt("coins", 300);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_THAT(layout(), ::testing::Not(HasSubstr("WITHOUT ROWID")));
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 300);
    EXPECT_EQ(store->GetString("SaveData"), R"({"coins":250})");
    EXPECT_THAT(errors_, IsEmpty());
}

// Another program may leave binary data or NULL under a key. No getter hands either out, but the store keeps each as
// it found it through saves of other keys, knows it for what it is, and copies it aside exactly, as it copies every
// kind; written over, it is gone like any other value.
TEST_F(PreferenceStoreTest, ValuesOfOtherKindsAreKeptAsFoundAndCopiedExactly) {
    ASSERT_EQ(RawStoreExec(file_, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                                  "INSERT INTO preferences VALUES('blob', x'7b00ff7d'), ('empty', x''), "
                                  "('null', NULL), ('int', 7), ('float', 0.5), ('text', 'seven')"),
              "");
    struct Case {
        const char* key;
        PreferenceStore::Kind kind;
        const char* quoted;
    };
    using Kind = PreferenceStore::Kind;
    const Case cases[] = {
        {"blob", Kind::Binary, "X'7B00FF7D'"}, {"empty", Kind::Binary, "X''"}, {"null", Kind::Null, "NULL"},
        {"int", Kind::Integer, "7"},           {"float", Kind::Float, "0.5"},  {"text", Kind::Text, "'seven'"},
    };
    {
        auto store = Open();
        EXPECT_EQ(store->Entries(), (std::vector<PreferenceStore::Entry>{
                                        {"float", 0.5}, {"int", int64_t{7}}, {"text", std::string("seven")}}));
        for (const char* kept : {"blob", "empty", "null"}) {
            SCOPED_TRACE(kept);
            EXPECT_TRUE(store->HasKey(kept));
            EXPECT_EQ(store->GetString(kept), std::nullopt);
            EXPECT_EQ(store->GetInt(kept), std::nullopt);
            EXPECT_EQ(store->GetFloat(kept), std::nullopt);
        }
        for (const Case& c : cases) {
            EXPECT_EQ(store->KindOf(c.key), c.kind) << c.key;
            store->Copy(c.key, std::string(c.key) + ".copy");
        }
        EXPECT_EQ(store->KindOf("missing"), std::nullopt);
        store->Copy("missing", "missing.copy");
        EXPECT_FALSE(store->HasKey("missing.copy"));
        store->SetInt("other", 1);
        ASSERT_TRUE(store->Save());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(RawStoreQuoted(file_, c.key), c.quoted);
        EXPECT_EQ(RawStoreQuoted(file_, std::string(c.key) + ".copy"), c.quoted);
    }
    {
        auto store = Open();
        EXPECT_EQ(store->KindOf("blob.copy"), Kind::Binary);
        store->SetString("blob", "now a text");
        store->DeleteKey("null");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(RawStoreQuoted(file_, "blob"), "'now a text'");
    EXPECT_EQ(RawStoreQuoted(file_, "null"), "");
    EXPECT_EQ(RawStoreQuoted(file_, "null.copy"), "NULL");
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(PreferenceStoreTest, ArabicKeysAndTextsRoundTripByteForByteAndEntriesSortByKey) {
    using namespace std::string_literals;
    const std::string key = "مفتاح_كلمور";
    const std::string word = "كلمور"s;
    // The s suffix keeps the full length; built from a plain literal, the string would end at the
    // embedded nul. The four escaped bytes are a single character outside the 16-bit range.
    const std::string mixed = "كلمة السر: لا \xF0\x9F\x98\x80 and a nul \0 inside"s;
    {
        auto store = Open();
        store->SetString(key, word);
        store->SetString("b", mixed);
        store->SetInt("a", 7);
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetString(key), word);
    EXPECT_EQ(store->GetString("b"), mixed);
    EXPECT_EQ(store->GetString("b")->size(), mixed.size());
    // Keys sort by unsigned byte value: "a" is 0x61, "b" is 0x62 and the Arabic key starts with
    // 0xD9. Compared as signed bytes, the Arabic key would come first.
    const std::vector<PreferenceStore::Entry> expected{{"a", int64_t{7}}, {"b", mixed}, {key, word}};
    EXPECT_EQ(store->Entries(), expected);
}

TEST_F(PreferenceStoreTest, NaNIsRefusedWithAReportAndThePreviousValueKept) {
    auto store = Open();
    store->SetFloat("volume", 0.5);
    // SQLite turns a NaN into NULL, so it could not come back as a float. The refusal happens in
    // SetFloat, and the 0.5 it leaves in place is itself still unsaved.
    store->SetFloat("volume", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("volume"), 0.5);
    ASSERT_THAT(errors_, SizeIs(1));
    EXPECT_THAT(errors_[0], HasSubstr("NaN"));
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideReportedAndReplaced) {
    // Some other program's valid database that happens to use our file name.
    auto foreignDatabase = [](const fs::path& file) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE preferences(name TEXT, amount REAL)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // A store killed with its last save still in its journal, whose file's pages were then damaged on the disk: the
    // journal belongs to the damaged file and must go aside with it as it was, not folded into it.
    auto damagedBesideItsJournal = [](const fs::path& file) {
        const TempFolder played = ::test::NewTempFolder("kalimor-prefs-played-");
        const fs::path live = played / "prefs.sqlite";
        std::string error;
        {
            auto store = PreferenceStore::Open(live, &error);
            for (int i = 0; i < 300; ++i) store->SetString("entry " + std::to_string(i), std::string(200, 'e'));
            ASSERT_TRUE(store->Save());
        }  // closed: everything is in the file
        auto store = PreferenceStore::Open(live, &error);
        store->SetInt("coins", 3000);
        ASSERT_TRUE(store->Save());
        fs::copy_file(live.string() + "-wal", file.string() + "-wal");
        std::string pages = ReadFile(live).value_or("");
        ASSERT_GT(pages.size(), 8192u);
        std::fill(pages.begin() + 4096, pages.end(), 'x');  // every page after the first
        WriteFile(file, pages);
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { WriteFile(f, std::string(3000, 'x')); }},
        {"torn header", [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3\0\x10\x00garbage", 24)); }},
        {"foreign database", foreignDatabase},
        {"damaged pages beside their journal", damagedBesideItsJournal},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        fs::create_directories(file_.parent_path());
        fs::remove(file_);
        c.damage(file_);
        const std::string original = ReadFile(file_).value_or("");
        const std::optional<std::string> journal = ReadFile(file_.string() + "-wal");
        errors_.clear();
        {
            auto store = Open();
            ASSERT_NE(store, nullptr);
            const fs::path aside = file_.string() + ".corrupt-" + std::to_string(n);
            ASSERT_THAT(errors_, SizeIs(1));
            EXPECT_THAT(errors_[0], HasSubstr("damaged"));
            EXPECT_THAT(errors_[0], HasSubstr(aside.string()));
            EXPECT_TRUE(ReadFile(aside) == original) << "the moved file is not the damaged one, unchanged";
            EXPECT_TRUE(ReadFile(aside.string() + "-wal") == journal) << "its journal did not go with it, unchanged";
            EXPECT_THAT(store->Entries(), IsEmpty());
            store->SetInt("fresh", n);
            ASSERT_TRUE(store->Save());
        }
        auto store = Open();
        EXPECT_EQ(store->GetInt("fresh"), n);
        EXPECT_THAT(errors_, SizeIs(1));  // the new file opens cleanly
    }
}

TEST_F(PreferenceStoreTest, TheJournalIsFoldedBackBySizeSoALargeRecordCannotFillASmallDisk) {
    // A record as large as a long-played game's, saved again and again as rounds add to it: the journal must not
    // pile up copies of it before folding them back, and the files together stay within a small disk's room.
    auto store = Open();
    std::string record(700 * 1024, 'r');
    const fs::path journal = file_.string() + "-wal";
    uintmax_t largestJournal = 0, largestTotal = 0;
    for (int save = 0; save < 16; ++save) {
        record += R"({"levelIndex":270,"wonLevel":true},)";  // a round played: a new progress entry
        store->SetString("SaveData", record);
        ASSERT_TRUE(store->Save());
        const uintmax_t journalBytes = fs::exists(journal) ? fs::file_size(journal) : 0;
        largestJournal = std::max(largestJournal, journalBytes);
        largestTotal = std::max(largestTotal, journalBytes + fs::file_size(file_));
    }
    // About one save's worth: folded back after every save of a record this large, each save written once.
    EXPECT_LE(largestJournal, record.size() * 5 / 4) << "the journal grew to " << largestJournal << " bytes";
    EXPECT_LT(largestTotal, uintmax_t{3} << 20) << "the files took " << largestTotal << " bytes, past a 3 MiB disk";
    store.reset();
    EXPECT_EQ(Open()->GetString("SaveData"), record);
    EXPECT_THAT(errors_, IsEmpty());
}

// Two programs that start at once on a new folder both open the new file: neither may fail because the other is
// creating it at the same moment.
TEST_F(PreferenceStoreTest, TwoProgramsOpeningANewFileAtOnceBothGetAWorkingStore) {
    for (int pair = 0; pair < 20; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        const fs::path file = dir_ / ("pair-" + std::to_string(pair)) / "prefs.sqlite";
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            if (children[i] != 0) continue;
            ::close(go[1]);
            char start;
            if (::read(go[0], &start, 1) != 0) ::_exit(4);  // both go when the parent closes the pipe
            std::string error;
            auto store = PreferenceStore::Open(file, &error, [&error](std::string line) { error = line; });
            if (store) {
                store->SetInt("child " + std::to_string(i), i);
                if (store->Save()) ::_exit(0);
            }
            WriteFile(dir_ / ("pair-" + std::to_string(pair) + "-" + std::to_string(i) + ".error"), error);
            ::_exit(1);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ::waitpid(children[i], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "child " << i << ": "
                << ReadFile(dir_ / ("pair-" + std::to_string(pair) + "-" + std::to_string(i) + ".error"))
                       .value_or("(ended by a signal)");
        }
        std::string error;
        auto store = PreferenceStore::Open(file, &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->GetInt("child 0"), 0);
        EXPECT_EQ(store->GetInt("child 1"), 1);
    }
}

TEST_F(PreferenceStoreTest, OpenFailsWithAMessageWhenTheFolderCannotBeMade) {
    // A regular file sits where the parent folder would go, so creating that folder must fail.
    WriteFile(dir_ / "blocker", "a file where a folder should be");
    std::string error;
    auto store = PreferenceStore::Open(dir_ / "blocker" / "prefs.sqlite", &error);
    EXPECT_EQ(store, nullptr);
    EXPECT_THAT(error, HasSubstr("blocker"));
    // The file in the way is left as it was, not moved aside like a damaged store.
    EXPECT_EQ(ReadFile(dir_ / "blocker"), "a file where a folder should be");
}

TEST_F(PreferenceStoreTest, ASaveBlockedByAnotherWriterFailsCleanlyAndSucceedsLater) {
    auto store = Open();
    store->SetInt("coins", 250);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("coins", 300);
    EXPECT_FALSE(store->Save());
    ASSERT_THAT(errors_, SizeIs(1));
    EXPECT_THAT(errors_[0], HasSubstr("locked"));
    EXPECT_THAT(errors_[0], HasSubstr(file_.string()));
    // A failed Save drops nothing: the new value stays readable and pending, so the later Save
    // writes 300 without it being set again.
    EXPECT_EQ(store->GetInt("coins"), 300);
    EXPECT_TRUE(store->HasUnsavedChanges());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Open()->GetInt("coins"), 300);
}

// A child saves a pair of keys again and again and reports each completed save; it is killed with SIGKILL at an
// arbitrary moment. Every reported save must be on disk, and the pair must never be half written.
TEST_F(PreferenceStoreTest, CompletedSavesSurviveSigkillAndNoSaveIsHalfDone) {
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    // Forks before any store is open, because a SQLite connection must not be carried into a child
    // process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reports[0]);
        std::string error;
        auto store = PreferenceStore::Open(file_, &error);
        // _exit ends the child without running the test framework's code a second time. The
        // different codes tell a failed open (2), save (3) and report (4) apart in the status
        // printed below.
        if (!store) ::_exit(2);
        for (int64_t i = 1;; ++i) {
            store->SetInt("counter", i);
            store->SetString("copy", std::to_string(i));
            if (!store->Save()) ::_exit(3);
            // Sent only after Save has returned true, so a number in the pipe always stands for a
            // completed save.
            if (::write(reports[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
    }
    ::close(reports[1]);
    int64_t confirmed = 0;
    while (confirmed < 30) {
        // If the child dies early, read returns 0 and the test fails here instead of waiting
        // forever.
        ASSERT_EQ(::read(reports[0], &confirmed, sizeof confirmed), static_cast<ssize_t>(sizeof confirmed));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with status " << status;
    // Collects reports sent between the last read and the kill, so that confirmed is the final
    // one. The loop ends because the parent has closed its own write end and the child's went with
    // it; otherwise read would block.
    for (int64_t next = 0; ::read(reports[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next);) {
        confirmed = next;
    }
    ::close(reports[0]);

    auto store = Open();
    const auto counter = store->GetInt("counter");
    ASSERT_TRUE(counter.has_value());
    // With 41 as the last report, 41 and 42 are both valid: 42 means the save was complete but the
    // kill came before its report.
    EXPECT_GE(*counter, confirmed);
    EXPECT_LE(*counter, confirmed + 1);  // at most the save that was under way when the kill came
    // Both keys were set before one Save, so they must carry the same number whichever save was
    // the last.
    EXPECT_EQ(store->GetString("copy"), std::to_string(*counter));
    // Opening after the kill is not treated as damage and reports nothing.
    EXPECT_THAT(errors_, IsEmpty());
}

}  // namespace
}  // namespace engine
