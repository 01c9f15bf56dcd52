#include "engine/store/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// How long a save waits for another program that holds the file before giving up; the game's main thread waits
// with it, so keep it short.
constexpr int kBusyTimeoutMs = 1000;
// How often a step that does not wait by itself is tried again meanwhile.
constexpr int kBusyRetryMs = 10;

// Large enough to hold both the stored and the new copy of the largest text the game keeps (the save record of the
// largest catalogue, some 5.5 MB): a save that does not find its pages in the cache reads the whole old text back
// from the file first, so past the cache's size every save costs several times more. Pages are taken as they are
// needed, so a small store uses little of it.
constexpr const char* kCacheSize = "PRAGMA cache_size=-16384";  // in KiB

// A rowid table, with the keys in an index of their own: in a table without rowids the values would sit in the key's
// tree, and every key comparison on the way to a large value would read the whole value.
// IF NOT EXISTS: two programs that open a new file at once both find it empty, and both create the table.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value)";
// Stores made before kept their values in the key's tree; they are carried over once, in one transaction.
constexpr const char* kKeyTreeLayout =
    "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = 'preferences'";
constexpr const char* kLeaveKeyTree =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE preferences_moved(key TEXT PRIMARY KEY NOT NULL, value);"
    "INSERT INTO preferences_moved(key, value) SELECT key, value FROM preferences;"
    "DROP TABLE preferences;"
    "ALTER TABLE preferences_moved RENAME TO preferences;"
    "COMMIT";

// A checkpoint copies the journal's pages into the file and lets the journal start again from its beginning. SQLite
// runs one once the journal holds 1000 pages (4 MB), which lets a large text fill a small disk with copies of itself
// before any is folded back, so the journal is bounded in bytes instead: small saves still share a checkpoint among
// many, and a save larger than the bound is folded back at once. Past a checkpoint the journal's file is cut back to
// the same size, so one large save does not keep its room taken for good.
constexpr int64_t kJournalBytes = 512 * 1024;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string SqliteText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (sqlite code " + std::to_string(rc) + ")";
}

// The column as bytes; embedded NULs kept, and NULL (or out of memory) gives "".
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The column's bytes as a blob; zero-length (which SQLite hands out as no pointer) gives "".
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

}  // namespace

void PreferenceStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

LineSink PreferenceStore::StderrSink() {
    return [](const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); };
}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file, std::string* error, LineSink onError) {
    auto fail = [&](std::string text) -> std::unique_ptr<PreferenceStore> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (file.empty()) return fail("preference store: no file name given");

    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->file_ = file;
    store->onError = onError ? std::move(onError) : StderrSink();
    // A new folder, a file moved aside or a new file only survives a power loss once the folder holding it is
    // flushed too. When that fails the store still works; it says so once.
    auto sayUnflushed = [&](const std::string& why) {
        store->Report("preference store " + file.string() + ": " + why + "; it may not survive a power loss");
    };
    auto syncWithFolder = [&](const fs::path& path) {
        std::string why;
        if (!SyncFileAndFolder(path, &why)) sayUnflushed(why);
    };
    if (const fs::path folder = file.parent_path(); !folder.empty()) {
        std::string why, unflushed;
        if (!MakeFolders(folder, &why, &unflushed)) return fail("preference store " + file.string() + ": " + why);
        if (!unflushed.empty()) sayUnflushed(unflushed);
    }
    std::error_code ec;
    const bool isNew = !fs::exists(file, ec);

    std::string message;
    ConnectResult result = store->Connect(message);
    if (result == ConnectResult::Damaged) {
        // Keep the damaged file and its journal, which belongs to it, for inspection under the first free name, exactly
        // as they were: closed as usual, the connection would first fold the journal into the file and delete it.
        store->Disconnect(/*keepJournal=*/true);
        fs::path aside;
        for (int n = 1;; ++n) {
            aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
            if (!fs::exists(aside, ec) && !fs::exists(WithSuffix(aside, "-wal"), ec)) break;
        }
        fs::rename(file, aside, ec);
        if (ec) {
            return fail(message + "; cannot move the damaged file to " + aside.string() + ": " + ec.message());
        }
        for (const char* sidecar : {"-wal", "-shm", "-journal"}) {
            std::error_code sidecarError;
            if (fs::exists(WithSuffix(file, sidecar), sidecarError)) {
                fs::rename(WithSuffix(file, sidecar), WithSuffix(aside, sidecar), sidecarError);
            }
        }
        syncWithFolder(aside);
        store->Report(message + "; moved the damaged file to " + aside.string() + " and started an empty store");
        result = store->Connect(message);
    }
    if (result != ConnectResult::Ok) return fail(std::move(message));
    if (isNew) syncWithFolder(file);
    return store;
}

PreferenceStore::ConnectResult PreferenceStore::Connect(std::string& message) {
    ConnectResult result = OpenFile(message);
    bool hasOurTable = false;
    Statement load;
    if (result == ConnectResult::Ok) result = CheckFile(message, hasOurTable, load);
    if (result == ConnectResult::Ok) result = SetPragmas(message);
    if (result == ConnectResult::Ok) result = MakeTable(message, hasOurTable, load);
    if (result == ConnectResult::Ok) result = BoundJournal(message);
    if (result == ConnectResult::Ok) result = LoadEntries(message, load);
    if (result == ConnectResult::Ok) result = PrepareStatements(message);
    return result;
}

std::string PreferenceStore::Where() const { return "preference store " + file_.string() + ": "; }

PreferenceStore::ConnectResult PreferenceStore::Failed(std::string& message, const char* what, int code) const {
    message = Where() + what + ": " + SqliteText(db_.get(), code);
    return IsDamage(code) ? ConnectResult::Damaged : ConnectResult::Failed;
}

int PreferenceStore::Prepare(const char* sql, Statement& out) const {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr);
    out.reset(statement);
    return code;
}

PreferenceStore::ConnectResult PreferenceStore::OpenFile(std::string& message) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) return Failed(message, "cannot open", rc);
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    return ConnectResult::Ok;
}

PreferenceStore::ConnectResult PreferenceStore::CheckFile(std::string& message, bool& hasOurTable, Statement& load) {
    // Look before writing anything: a damaged file, or some other program's database that happens to have our
    // name, must be moved aside exactly as it was.
    int rc = SQLITE_OK;
    Statement check;
    if ((rc = Prepare("PRAGMA quick_check", check)) != SQLITE_OK) return Failed(message, "cannot check file", rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failed(message, "cannot check file", rc);
    const std::string verdict = ColumnText(check.get(), 0);
    check.reset();
    if (verdict != "ok") {
        message = Where() + "integrity check failed: " + verdict;
        return ConnectResult::Damaged;
    }
    Statement layout;
    if ((rc = Prepare("SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", layout)) != SQLITE_OK) {
        return Failed(message, "cannot read file layout", rc);
    }
    bool hasOtherTables = false;
    while ((rc = sqlite3_step(layout.get())) == SQLITE_ROW) {
        (ColumnText(layout.get(), 0) == "preferences" ? hasOurTable : hasOtherTables) = true;
    }
    if (rc != SQLITE_DONE) return Failed(message, "cannot read file layout", rc);
    layout.reset();
    if (hasOtherTables || (hasOurTable && Prepare("SELECT key, value FROM preferences", load) != SQLITE_OK)) {
        message = Where() + "not a preference store (it holds other tables or columns)";
        return ConnectResult::Damaged;
    }
    return ConnectResult::Ok;
}

PreferenceStore::ConnectResult PreferenceStore::SetPragmas(std::string& message) {
    // WAL keeps readers and the writer apart and makes a commit one appended, synced record.
    // Switching a new file to it needs the file to itself for a moment, and another program opening the file at the
    // same time makes the switch answer "busy" at once, without waiting: it is tried again as long as a save waits.
    int rc = SQLITE_OK;
    Statement pragma;
    for (int waited = 0;; waited += kBusyRetryMs) {
        if ((rc = Prepare("PRAGMA journal_mode=WAL", pragma)) != SQLITE_OK) {
            return Failed(message, "cannot set journal mode", rc);
        }
        if ((rc = sqlite3_step(pragma.get())) == SQLITE_ROW) break;
        pragma.reset();
        if ((rc & 0xff) != SQLITE_BUSY || waited >= kBusyTimeoutMs) {
            return Failed(message, "cannot set journal mode", rc);
        }
        sqlite3_sleep(kBusyRetryMs);
    }
    const std::string mode = ColumnText(pragma.get(), 0);
    pragma.reset();
    if (mode != "wal") {
        // Still atomic and durable with a rollback journal, only slower; say so and go on.
        Report(Where() + "WAL journal unavailable here, using '" + mode + "' journal");
    }
    // Where SQLite is built to zero every page it frees (Debian's is), a replaced text is written twice over, the
    // old copy as zeros; FAST clears only what costs no extra writes.
    const std::pair<const char*, const char*> settings[] = {
        {"PRAGMA synchronous=FULL", "cannot set synchronous mode"},
        {"PRAGMA secure_delete=FAST", "cannot set secure delete"},
        {kCacheSize, "cannot set cache size"},
    };
    for (const auto& [sql, what] : settings) {
        if ((rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return Failed(message, what, rc);
        }
    }
    return ConnectResult::Ok;
}

PreferenceStore::ConnectResult PreferenceStore::MakeTable(std::string& message, bool hasOurTable, Statement& load) {
    int rc = SQLITE_OK;
    if (!hasOurTable) {
        if ((rc = sqlite3_exec(db_.get(), kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return Failed(message, "cannot create table", rc);
        }
    } else if (Statement layoutKind; Prepare(kKeyTreeLayout, layoutKind) == SQLITE_OK &&
               sqlite3_step(layoutKind.get()) == SQLITE_ROW && sqlite3_column_int(layoutKind.get(), 0) != 0) {
        layoutKind.reset();
        load.reset();
        if ((rc = sqlite3_exec(db_.get(), kLeaveKeyTree, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            // The old layout still works, only large texts save slower: say so and go on with it.
            Report(Where() + "cannot move the entries to the faster layout: " + SqliteText(db_.get(), rc) +
                   "; keeping the old one");
            if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (!load && (rc = Prepare("SELECT key, value FROM preferences", load)) != SQLITE_OK) {
        return Failed(message, "cannot read entries", rc);
    }
    return ConnectResult::Ok;
}

PreferenceStore::ConnectResult PreferenceStore::BoundJournal(std::string& message) {
    int rc = SQLITE_OK;
    Statement pageSize;
    if ((rc = Prepare("PRAGMA page_size", pageSize)) != SQLITE_OK ||
        (rc = sqlite3_step(pageSize.get())) != SQLITE_ROW) {
        return Failed(message, "cannot read page size", rc);
    }
    const int64_t pageBytes = std::max<int64_t>(512, sqlite3_column_int64(pageSize.get(), 0));
    pageSize.reset();
    sqlite3_wal_autocheckpoint(db_.get(), static_cast<int>(std::max<int64_t>(1, kJournalBytes / pageBytes)));
    const std::string sizeLimit = "PRAGMA journal_size_limit=" + std::to_string(kJournalBytes);
    if ((rc = sqlite3_exec(db_.get(), sizeLimit.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return Failed(message, "cannot bound the journal", rc);
    }
    return ConnectResult::Ok;
}

PreferenceStore::ConnectResult PreferenceStore::LoadEntries(std::string& message, Statement& load) {
    int rc = SQLITE_OK;
    values_.clear();
    while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
        std::string key = ColumnText(load.get(), 0);
        switch (sqlite3_column_type(load.get(), 1)) {
            case SQLITE_INTEGER: values_.emplace(std::move(key), int64_t{sqlite3_column_int64(load.get(), 1)}); break;
            case SQLITE_FLOAT: values_.emplace(std::move(key), sqlite3_column_double(load.get(), 1)); break;
            case SQLITE_TEXT: values_.emplace(std::move(key), ColumnText(load.get(), 1)); break;
            // Kept as found: whoever reads the key says what it makes of it, and a save leaves it alone.
            case SQLITE_BLOB: values_.emplace(std::move(key), Kept{ColumnBytes(load.get(), 1)}); break;
            default: values_.emplace(std::move(key), Kept{}); break;
        }
    }
    if (rc != SQLITE_DONE) return Failed(message, "cannot read entries", rc);
    load.reset();
    return ConnectResult::Ok;
}

PreferenceStore::ConnectResult PreferenceStore::PrepareStatements(std::string& message) {
    const std::pair<const char*, Statement*> statements[] = {
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
        {"INSERT INTO preferences(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &upsert_},
        {"DELETE FROM preferences WHERE key = ?1", &deleteOne_},
        {"DELETE FROM preferences", &deleteAll_},
    };
    for (const auto& [sql, statement] : statements) {
        if (const int rc = Prepare(sql, *statement); rc != SQLITE_OK) {
            return Failed(message, "cannot prepare statements", rc);
        }
    }
    return ConnectResult::Ok;
}

void PreferenceStore::Disconnect(bool keepJournal) {
    if (db_ && keepJournal) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (Statement* statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) statement->reset();
    db_.reset();
}

void PreferenceStore::Report(std::string text) const {
    if (onError) onError(std::move(text));
}

PreferenceStore::StoredValue& PreferenceStore::Change(std::string_view key) {
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), StoredValue{}).first;
    return it->second;
}

void PreferenceStore::SetInt(std::string_view key, int64_t value) { Change(key) = value; }
void PreferenceStore::SetFloat(std::string_view key, double value) {
    // SQLite keeps NaN as NULL, so it would read back as nothing at all; refuse it up front instead.
    if (std::isnan(value)) {
        Report("preference store " + file_.string() + ": not storing NaN under '" + std::string(key) +
               "'; kept the previous value");
        return;
    }
    Change(key) = value;
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // A text written again under its key (the save record, every save) reuses the memory of the one it replaces.
    StoredValue& stored = Change(key);
    if (auto* text = std::get_if<std::string>(&stored))
        text->assign(value.data(), value.size());
    else
        stored = std::string(value);
}

const PreferenceStore::StoredValue* PreferenceStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<int64_t> PreferenceStore::GetInt(std::string_view key) const {
    const StoredValue* value = Find(key);
    if (const auto* number = value ? std::get_if<int64_t>(value) : nullptr) return *number;
    return std::nullopt;
}

std::optional<double> PreferenceStore::GetFloat(std::string_view key) const {
    const StoredValue* value = Find(key);
    if (const auto* number = value ? std::get_if<double>(value) : nullptr) return *number;
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    const StoredValue* value = Find(key);
    if (const auto* text = value ? std::get_if<std::string>(value) : nullptr) return *text;
    return std::nullopt;
}

int64_t PreferenceStore::GetInt(std::string_view key, int64_t fallback) const { return GetInt(key).value_or(fallback); }

double PreferenceStore::GetFloat(std::string_view key, double fallback) const {
    return GetFloat(key).value_or(fallback);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto text = GetString(key);
    return text ? std::move(*text) : std::string(fallback);
}

std::string PreferenceStore::ReplaceString(std::string_view key, std::string text) {
    StoredValue& stored = Change(key);
    std::string previous;
    if (auto* old = std::get_if<std::string>(&stored)) previous = std::move(*old);
    stored = std::move(text);
    return previous;
}

bool PreferenceStore::IsSavedString(std::string_view key, std::string_view text) const {
    if (deleteAllPending_ || pending_.find(key) != pending_.end()) return false;
    const StoredValue* value = Find(key);
    const auto* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored && *stored == text;
}

std::optional<PreferenceStore::Kind> PreferenceStore::KindOf(std::string_view key) const {
    const StoredValue* value = Find(key);
    if (!value) return std::nullopt;
    if (const auto* kept = std::get_if<Kept>(value)) return kept->bytes ? Kind::Binary : Kind::Null;
    constexpr Kind kWritten[] = {Kind::Integer, Kind::Float, Kind::Text};
    return kWritten[value->index()];
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::Copy(std::string_view from, std::string_view to) {
    const StoredValue* value = Find(from);
    if (!value || from == to) return;
    StoredValue copy = *value;  // taken before `to` is made, whatever that does to the map
    Change(to) = std::move(copy);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleteAllPending_ = true;
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& entry : values_) {
        std::visit(
            [&](const auto& v) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, Kept>)
                    entries.push_back(Entry{entry.first, v});
            },
            entry.second);
    }
    return entries;
}

bool PreferenceStore::Save() {
    if (!HasUnsavedChanges()) return true;
    sqlite3* db = db_.get();

    // Runs one prepared statement to its end and makes it ready for the next use.
    auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    auto failed = [&](const char* what, int rc) {
        std::string text = "preference store " + file_.string() + ": " + what + ": " + SqliteText(db, rc);
        if (!sqlite3_get_autocommit(db)) run(rollback_.get());
        Report(std::move(text) + "; changes kept in memory, not saved");
        return false;
    };

    int rc = run(begin_.get());
    if (rc != SQLITE_OK) return failed("cannot start saving", rc);
    if (deleteAllPending_ && (rc = run(deleteAll_.get())) != SQLITE_OK) return failed("cannot delete entries", rc);
    for (const std::string& key : pending_) {
        // A changed key holds its new value; a deleted one holds none.
        const StoredValue* change = Find(key);
        sqlite3_stmt* statement = change ? upsert_.get() : deleteOne_.get();
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change) {
            std::visit(
                [&](const auto& value) {
                    using V = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<V, int64_t>) {
                        sqlite3_bind_int64(statement, 2, value);
                    } else if constexpr (std::is_same_v<V, double>) {
                        sqlite3_bind_double(statement, 2, value);
                    } else if constexpr (std::is_same_v<V, std::string>) {
                        sqlite3_bind_text64(statement, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
                    } else if (value.bytes) {
                        sqlite3_bind_blob64(statement, 2, value.bytes->data(), value.bytes->size(), SQLITE_STATIC);
                    } else {
                        sqlite3_bind_null(statement, 2);
                    }
                },
                *change);
        }
        if ((rc = run(statement)) != SQLITE_OK) return failed("cannot write entry", rc);
    }
    if ((rc = run(commit_.get())) != SQLITE_OK) return failed("cannot commit", rc);
    pending_.clear();
    deleteAllPending_ = false;
    return true;
}

}  // namespace engine
