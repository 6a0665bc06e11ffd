#include "engine/preference_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/log.h"

namespace {
PreferenceStore* activeStore = nullptr;
MemoryPreferenceStore& FallbackStore() {
    static MemoryPreferenceStore store;
    return store;
}
}  // namespace

PreferenceStore& PreferenceStore::Active() { return activeStore ? *activeStore : FallbackStore(); }
void PreferenceStore::SetActive(PreferenceStore* store) { activeStore = store; }

std::optional<PreferenceStore::Value> PreferenceStore::Find(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// A value of another type reads as the default, as on the original platform.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : defaultValue;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    values[key] = std::move(value);
    dirtyKeys[key] = false;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values.erase(key)) dirtyKeys[key] = true;
}

void PreferenceStore::DeleteAll() {
    values.clear();
    dirtyKeys.clear();
    clearAll = true;
}

// ---------------------------------------------------------------------------------------------
// SQLite

namespace {
constexpr int kTypeInt = 0, kTypeFloat = 1, kTypeString = 2;

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error("PreferenceStore: \"{}\" failed: {}", sql, error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Keys and values are always bound, never spliced into SQL; lengths keep embedded zero bytes.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string DatedSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string filePath) : path(std::move(filePath)) {
    if (Open() && ReadAll()) return;
    // Locked by another copy of the game, read-only or on a failing disk is not damaged: moving
    // it aside would hide the player's progress behind a fresh store.
    if (!Damaged()) {
        Log::Error("PreferenceStore: cannot use \"{}\" ({}); it is left as it is and progress is kept in memory only", path,
                   sqlite3_errstr(failure));
        values.clear();
        Close();
        return;
    }
    MoveAside("it could not be read");
    if (!Open() || !ReadAll()) {
        Log::Error("PreferenceStore: cannot open \"{}\"; progress is kept in memory only", path);
        Close();
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

bool SqlitePreferenceStore::Damaged() const {
    switch (failure & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_AUTH: return false;
        default: return true;
    }
}

void SqlitePreferenceStore::Close() {
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool SqlitePreferenceStore::Open() {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if ((failure = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)) != SQLITE_OK) {
        Log::Error("PreferenceStore: cannot open \"{}\": {}", path, db ? sqlite3_errmsg(db) : "out of memory");
        Close();
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps the old values readable while a save is written; FULL makes a commit durable.
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if ((failure = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr)) == SQLITE_OK &&
        (failure = sqlite3_step(stmt)) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    // A file that answers with another mode is readable, only not writable as we need.
    if (failure == SQLITE_ROW && mode != "wal") failure = SQLITE_READONLY;
    if (mode != "wal") {
        Log::Error("PreferenceStore: \"{}\" is not a usable database (journal mode \"{}\")", path, mode);
        Close();
        return false;
    }
    if (!Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)")) {
        failure = sqlite3_extended_errcode(db);
        Close();
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::ReadAll() {
    if (!db) return false;
    sqlite3_stmt* check = nullptr;
    bool answered = (failure = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) == SQLITE_OK &&
                    (failure = sqlite3_step(check)) == SQLITE_ROW;
    bool ok = answered && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (answered && !ok) failure = SQLITE_CORRUPT;
    if (!ok) {
        Log::Error("PreferenceStore: \"{}\" failed its integrity check", path);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    if ((failure = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr)) != SQLITE_OK) {
        Log::Error("PreferenceStore: cannot read \"{}\": {}", path, sqlite3_errmsg(db));
        return false;
    }
    values.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto keyText = sqlite3_column_text(stmt, 0);
        if (!keyText) continue;
        std::string key(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_int(stmt, 1)) {
            case kTypeInt: values[key] = sqlite3_column_int(stmt, 2); break;
            case kTypeFloat: values[key] = static_cast<float>(sqlite3_column_double(stmt, 2)); break;
            case kTypeString: {
                auto text = sqlite3_column_text(stmt, 2);
                values[key] = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 2)))
                                   : std::string();
                break;
            }
            default: Log::Warning("PreferenceStore: key \"{}\" has an unknown type; ignored", key);
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        failure = rc;
        Log::Error("PreferenceStore: reading \"{}\" failed: {}", path, sqlite3_errmsg(db));
        return false;
    }
    dirtyKeys.clear();
    clearAll = false;
    return true;
}

void SqlitePreferenceStore::MoveAside(const std::string& why) {
    Close();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string target = path + ".damaged-" + DatedSuffix();
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = path + ".damaged-" + DatedSuffix() + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Error("PreferenceStore: cannot move \"{}\" aside: {}; removing it", path, ec.message());
        std::filesystem::remove(path, ec);
    }
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code sideEc;
        if (std::filesystem::exists(path + side, sideEc)) std::filesystem::rename(path + side, target + side, sideEc);
    }
    movedAside = target;
    Log::Error("PreferenceStore: \"{}\" was damaged ({}); moved to \"{}\", starting fresh", path, why, target);
}

bool SqlitePreferenceStore::Save() {
    if (!db) {
        Log::Error("PreferenceStore: no database open; {} keys stay in memory only", values.size());
        return false;
    }
    if (dirtyKeys.empty() && !clearAll) return true;
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (clearAll) ok = Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &put, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = dirtyKeys.begin(); ok && it != dirtyKeys.end(); ++it) {
        const auto& [key, deleted] = *it;
        auto found = values.find(key);
        if (deleted || found == values.end()) {
            BindText(del, 1, key);
            ok = sqlite3_step(del) == SQLITE_DONE;
            sqlite3_reset(del);
            continue;
        }
        BindText(put, 1, key);
        const auto& v = found->second;
        if (auto* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(put, 2, kTypeInt);
            sqlite3_bind_int(put, 3, *i);
        } else if (auto* f = std::get_if<float>(&v)) {
            sqlite3_bind_int(put, 2, kTypeFloat);
            sqlite3_bind_double(put, 3, *f);
        } else {
            sqlite3_bind_int(put, 2, kTypeString);
            BindText(put, 3, std::get<std::string>(v));
        }
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    if (!ok) Log::Error("PreferenceStore: writing \"{}\" failed: {}", path, sqlite3_errmsg(db));
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (!ok || !Exec(db, "COMMIT")) {
        Exec(db, "ROLLBACK");
        return false;
    }
    dirtyKeys.clear();
    clearAll = false;
    return true;
}
