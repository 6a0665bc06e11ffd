#include "engine/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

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

// Errors are the caller's to report: a failing disk must give one clear line, not one a statement.
bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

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

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A WAL file with commits not yet in the database (an empty one, left by a failed open, has none).
bool WalHoldsCommits(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// Why a file in this folder cannot be written, in words a parent can act on.
std::string WhyNotWritable(const std::string& path, int sqliteCode) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK) != 0) {
        if (errno == EROFS) return "the data folder " + folder + " is on a read-only disk";
        if (errno == EACCES || errno == EPERM) return "the data folder " + folder + " is read-only";
        if (errno == ENOENT) return "the data folder " + folder + " does not exist and cannot be made";
    }
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0) return "the disk holding " + folder + " is full";
    if ((sqliteCode & 0xff) == SQLITE_FULL) return "the disk is full or the file has reached its size limit";
    return sqlite3_errstr(sqliteCode);
}

// The file as a URI that SQLite reads as never changing (no -shm needed); characters that
// would end or escape the path part are written as %HH.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(path).string()) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Outside values a store can hold but the game cannot (a damaged or hand-edited file).
int ToInt(sqlite3_int64 v, const std::string& key) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    int fixed = v < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    Log::Error("PreferenceStore: key \"{}\" holds {}, too large for a whole number; read as {}", key, v, fixed);
    return fixed;
}

float ToFloat(double v, const std::string& key) {
    if (std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
    float fixed = std::isnan(v) ? 0.0f : v < 0 ? std::numeric_limits<float>::lowest() : std::numeric_limits<float>::max();
    Log::Error("PreferenceStore: key \"{}\" holds {}, not a usable number; read as {}", key, v, fixed);
    return fixed;
}
}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string filePath) : path(std::move(filePath)) {
    if (Open(Access::ReadWrite) && ReadAll()) return;
    // Locked by another program, read-only or on a full or failing disk is not damaged: moving
    // it aside would hide the player's progress behind a fresh store.
    if (!Damaged()) {
        const int why = failure;
        const bool existed = Exists(path);
        values.clear();
        // Without its -shm file SQLite cannot read a WAL file in place; as nothing else writes
        // it meanwhile, it can be read as a fixed file, unless a WAL holds commits not yet in it.
        // Held by another program it would be as busy to read.
        const bool busy = (why & 0xff) == SQLITE_BUSY || (why & 0xff) == SQLITE_LOCKED;
        if (!busy && ((Open(Access::ReadOnly) && ReadAll()) || (!WalHoldsCommits(path) && Open(Access::Immutable) && ReadAll()))) {
            readOnly = true;
            saveFailureLogged = true;
            Log::Error("PreferenceStore: \"{}\" cannot be written ({}); the progress in it is shown, and saved once it can be", path,
                       WhyNotWritable(path, why));
            return;
        }
        values.clear();
        Close();
        if (!existed) {
            // Nothing to lose: a fresh game, saved as soon as the folder takes it.
            saveFailureLogged = true;
            Log::Error("PreferenceStore: \"{}\" cannot be made ({}); progress is kept in memory and saved once it can be", path,
                       WhyNotWritable(path, why));
            return;
        }
        unseen = true;
        Log::Error("PreferenceStore: cannot use \"{}\" ({}); it is left as it is and progress is kept in memory only", path,
                   sqlite3_errstr(why));
        return;
    }
    MoveAside("it could not be read");
    if (!Open(Access::ReadWrite) || !ReadAll()) {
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

bool SqlitePreferenceStore::Open(Access access) {
    Close();
    readOnly = access != Access::ReadWrite;
    if (access == Access::ReadWrite) {
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    // A URI only for the fixed-file reading; the path itself is never parsed as one.
    std::string name = access == Access::Immutable ? ImmutableUri(path) : path;
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) flags |= SQLITE_OPEN_URI;
    if ((failure = sqlite3_open_v2(name.c_str(), &db, flags, nullptr)) != SQLITE_OK) {
        if (access == Access::ReadWrite)
            Log::Warning("PreferenceStore: cannot open \"{}\": {}", path, db ? sqlite3_errmsg(db) : "out of memory");
        Close();
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    if (access != Access::ReadWrite) return RememberFile();
    // WAL keeps the old values readable while a save is written; FULL makes a commit durable.
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if ((failure = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr)) == SQLITE_OK &&
        (failure = sqlite3_step(stmt)) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else failure = sqlite3_extended_errcode(db);
    sqlite3_finalize(stmt);
    // A file that answers with another mode is readable, only not writable as we need.
    if (failure == SQLITE_ROW && mode != "wal") failure = SQLITE_READONLY;
    if (mode != "wal") {
        Close();
        return false;
    }
    if (!Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)")) {
        failure = sqlite3_extended_errcode(db);
        Close();
        return false;
    }
    return RememberFile();
}

bool SqlitePreferenceStore::RememberFile() {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        failure = SQLITE_CANTOPEN;
        Close();
        return false;
    }
    fileDevice = st.st_dev;
    fileInode = st.st_ino;
    return true;
}

bool SqlitePreferenceStore::ReadAll() {
    if (!db) return false;
    sqlite3_stmt* check = nullptr;
    bool answered = (failure = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr)) == SQLITE_OK &&
                    (failure = sqlite3_step(check)) == SQLITE_ROW;
    bool ok = answered && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!answered && failure != SQLITE_OK) failure = sqlite3_extended_errcode(db);
    sqlite3_finalize(check);
    if (answered && !ok) failure = SQLITE_CORRUPT;
    if (!ok) {
        // Not being able to read here (read-only, busy) is said by the caller; damage is said here.
        if (Damaged()) Log::Error("PreferenceStore: \"{}\" failed its integrity check", path);
        Close();
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    // A read-only file made by another program may lack the table: that is an empty store.
    if (readOnly && sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr) == SQLITE_OK) {
        bool hasTable = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        if (!hasTable) {
            values.clear();
            return true;
        }
    }
    if ((failure = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr)) != SQLITE_OK) {
        Log::Error("PreferenceStore: cannot read \"{}\": {}", path, sqlite3_errmsg(db));
        Close();
        return false;
    }
    values.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto keyText = sqlite3_column_text(stmt, 0);
        if (!keyText) continue;
        std::string key(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_int(stmt, 1)) {
            case kTypeInt: values[key] = ToInt(sqlite3_column_int64(stmt, 2), key); break;
            case kTypeFloat: values[key] = ToFloat(sqlite3_column_double(stmt, 2), key); break;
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
        Close();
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

// The file open is no longer the one at the path: its folder was removed (or the file) while
// the game ran, and what is written to it now would be lost with it.
bool SqlitePreferenceStore::Vanished() const {
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || st.st_dev != fileDevice || st.st_ino != fileInode;
}

// A writable file again (a folder that became writable, space freed, a folder made anew): it
// receives every value held, since the memory holds all of the file and what came after.
bool SqlitePreferenceStore::Reopen() {
    if (!Open(Access::ReadWrite)) {
        Close();
        return false;
    }
    for (const auto& [key, value] : values) dirtyKeys[key] = false;
    clearAll = true;
    return true;
}

void SqlitePreferenceStore::SaveFailed(const std::string& what) {
    if (saveFailureLogged) return;
    saveFailureLogged = true;
    Log::Error("PreferenceStore: cannot save to \"{}\" ({}); progress is kept in memory and saved again at the next chance", path, what);
}

bool SqlitePreferenceStore::Save() {
    if (unseen) {
        Log::Error("PreferenceStore: no database open; {} keys stay in memory only", values.size());
        return false;
    }
    if (db && !readOnly && Vanished()) {
        Log::Error("PreferenceStore: \"{}\" was removed while the game ran; writing the progress to a new file", path);
        Close();
    }
    if (!db || readOnly) {
        if (!Reopen()) {
            SaveFailed(WhyNotWritable(path, failure));
            return false;
        }
    }
    if (dirtyKeys.empty() && !clearAll) return true;
    if (!Write()) {
        SaveFailed(WhyNotWritable(path, failure));
        return false;
    }
    if (saveFailureLogged) {
        saveFailureLogged = false;
        Log::Info("PreferenceStore: \"{}\" can be written again; the progress is saved", path);
    }
    return true;
}

bool SqlitePreferenceStore::Write() {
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
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        int code = sqlite3_extended_errcode(db);
        Exec(db, "ROLLBACK");
        failure = code;
        return false;
    }
    dirtyKeys.clear();
    clearAll = false;
    return true;
}
