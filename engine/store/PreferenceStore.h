#pragma once
// The persistent key-value preference store: small integers, floats and texts by text key, kept in one SQLite file in
// the data directory.
//
// Changes are buffered in memory and readable at once; Save() is the durability point. Each Save() writes every change
// made since the last successful one in a single transaction (WAL journal, synchronous=FULL), so once it returns true
// the data survives kill -9 and power loss, and a crash during it leaves the previous state whole. Nothing is written
// by the destructor: changes made after the last Save() are lost when the store goes away, by design.
//
// Failures (disk full, file locked by another program, damaged file) never throw; each is one line passed to onError.
//
// The store writes integers, floats and texts. A file written by another program may also hold binary data or NULL
// under a key: no getter hands such a value out, but the store keeps it as it found it until the key is written or
// deleted, and Copy() can keep it aside byte for byte.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/log/LineSink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PreferenceValue = std::variant<int64_t, double, std::string>;

class PreferenceStore {
public:
    struct Entry {
        std::string key;
        PreferenceValue value;
        bool operator==(const Entry&) const = default;
    };

    // Opens (creating folders and file as needed) the store at `file`. A file that is not a readable store is moved
    // aside to "<file>.corrupt-<n>", with its journal beside it untouched, and a fresh one is started; that is
    // reported through `onError`. Any other failure (no permission, locked, disk error) returns null with one line in
    // *error, leaving the file untouched.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, std::string* error,
                                                 LineSink onError = StderrSink());

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string_view value);
    // SetString without a copy: the text is moved in, and the text it replaces is handed back ("" when there was
    // none), so a caller that writes large texts again and again can reuse its memory.
    std::string ReplaceString(std::string_view key, std::string text);

    // Absent, or holding another kind of value: nullopt.
    std::optional<int64_t> GetInt(std::string_view key) const;
    std::optional<double> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;

    int64_t GetInt(std::string_view key, int64_t fallback) const;
    double GetFloat(std::string_view key, double fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;

    // Whether the key holds exactly this text and it is saved, without copying the stored text.
    bool IsSavedString(std::string_view key, std::string_view text) const;

    // What a key holds: the kinds the store writes, and the two it only keeps.
    enum class Kind { Integer, Float, Text, Binary, Null };
    std::optional<Kind> KindOf(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    // Gives `to` the value under `from`, of whatever kind, as a change to be saved; nothing when `from` holds none.
    void Copy(std::string_view from, std::string_view to);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every change so far durable. On failure nothing of this batch is written, the changes stay pending (and
    // readable) for the next Save(), the reason goes to onError, and the answer is false.
    bool Save();
    bool HasUnsavedChanges() const { return deleteAllPending_ || !pending_.empty(); }

    // Every entry of a kind the store writes, sorted by key (byte order of the UTF-8 text).
    std::vector<Entry> Entries() const;

    const std::filesystem::path& file() const { return file_; }

    // Where failures are reported, one line each. Defaults to stderr.
    LineSink onError;
    static LineSink StderrSink();

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class ConnectResult { Ok, Damaged, Failed };
    // A value of a kind that is only kept, never read: binary data (its bytes), or NULL (none).
    struct Kept {
        std::optional<std::string> bytes;
    };
    using StoredValue = std::variant<int64_t, double, std::string, Kept>;

    PreferenceStore() = default;
    // Opens the file and makes it ready: the steps below, in order. Each answers Ok, or why not with *message set.
    ConnectResult Connect(std::string& message);
    ConnectResult OpenFile(std::string& message);
    // Damage, or another program's tables, before anything is written; `load` reads an existing table's entries.
    ConnectResult CheckFile(std::string& message, bool& hasOurTable, Statement& load);
    ConnectResult SetPragmas(std::string& message);
    // Creates the table, or carries an old store's over to today's layout.
    ConnectResult MakeTable(std::string& message, bool hasOurTable, Statement& load);
    ConnectResult BoundJournal(std::string& message);
    ConnectResult LoadEntries(std::string& message, Statement& load);
    ConnectResult PrepareStatements(std::string& message);
    ConnectResult Failed(std::string& message, const char* what, int code) const;
    int Prepare(const char* sql, Statement& out) const;
    std::string Where() const;  // "preference store FILE: "
    // keepJournal: leaves the journal beside the file as it is, unfolded.
    void Disconnect(bool keepJournal = false);
    StoredValue& Change(std::string_view key);  // the key's value, made if missing, and the key marked unsaved
    const StoredValue* Find(std::string_view key) const;
    void Report(std::string text) const;

    std::filesystem::path file_;
    Db db_;
    Statement begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_;

    // The current contents, saved or not, and the keys changed or deleted since the last save: the values are only
    // kept once, so a large text is not copied again to be written.
    std::map<std::string, StoredValue, std::less<>> values_;
    std::set<std::string, std::less<>> pending_;
    bool deleteAllPending_ = false;
};

}  // namespace engine
