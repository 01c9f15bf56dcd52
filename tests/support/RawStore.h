#pragma once
// A preference store's file as another program sees it, through SQLite itself: for tests that must leave in it what
// the store never writes (binary data, NULL) or read back exactly what it wrote.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

// Runs `sql` on the file (made, with its folder, when missing); SQLite's message when it fails, "" when it worked.
inline std::string RawStoreExec(const std::filesystem::path& file, const std::string& sql) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return error;
}

// The stored value under `key` as SQLite writes it down (quote(): 'text', 7, 0.5, X'7B7D', NULL); "" when the key is
// not there.
inline std::string RawStoreQuoted(const std::filesystem::path& file, std::string_view key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    std::string value;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT quote(value) FROM preferences WHERE key = ?1", -1, &query, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(query, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return value;
}

}  // namespace test
