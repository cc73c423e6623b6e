#include "engine/SettingsStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/DamagedSqliteFile.h"
#include "engine/SqliteQuery.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine {
namespace fs = std::filesystem;
using Logging::DebugLog;

namespace {

// Stored type codes of the "type" column.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), "
    "value)";

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

bool Exec(sqlite3* db, const char* sql, int* rcOut) {
    *rcOut = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rcOut == SQLITE_OK;
}

// Runs a one-value query such as a pragma; empty text for no row.
bool QueryText(sqlite3* db, const char* sql, std::string* out, int* rcOut) {
    SqliteQuery st(db, sql);
    if (!st.Ok()) {
        *rcOut = st.PrepareCode();
        return false;
    }
    const int rc = sqlite3_step(st.Get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st.Get(), 0);
        *out = text ? reinterpret_cast<const char*>(text) : "";
        *rcOut = SQLITE_OK;
        return true;
    }
    *rcOut = rc == SQLITE_DONE ? SQLITE_OK : rc;
    out->clear();
    return rc == SQLITE_DONE;
}

// Every row of a one-column query such as a pragma.
bool QueryRows(sqlite3* db, const char* sql, std::vector<std::string>* out, int* rcOut) {
    out->clear();
    SqliteQuery st(db, sql);
    if (!st.Ok()) {
        *rcOut = st.PrepareCode();
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st.Get(), 0);
        out->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    *rcOut = rc == SQLITE_DONE ? SQLITE_OK : rc;
    return rc == SQLITE_DONE;
}

bool IntegrityOk(const std::vector<std::string>& problems) {
    return problems.size() == 1 && problems[0] == "ok";
}

// "row 5 missing from index ...", "wrong # of entries in index ...": the rows themselves are fine.
bool OnlyIndexProblems(const std::vector<std::string>& problems) {
    if (problems.empty()) return false;
    for (const std::string& p : problems)
        if (p.find(" index ") == std::string::npos || p.find("page") != std::string::npos ||
            p.find("Page") != std::string::npos)
            return false;
    return true;
}

}  // namespace

std::string SettingsStore::DefaultDataDir() {
    // The base directory rules: a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/veldane";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) return "veldane-data";
    return home + "/.local/share/veldane";
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& dir) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    if (dir.empty()) {
        store->problem = "no data folder given";
        DebugLog::Error("settings: no data folder given; settings are kept in memory only and will not be saved");
        return store;
    }
    store->path = (fs::path(dir) / kFileName).string();

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        store->problem = "cannot use data folder '" + dir + "' (" + (ec ? ec.message() : std::string("not a folder")) + ")";
        DebugLog::Error("settings: " + store->problem + "; settings are kept in memory only and will not be saved");
        return store;
    }

    std::string reason;
    OpenResult result = store->TryOpen(&reason);
    if (result == OpenResult::Corrupt) {
        std::string movedTo, moveError;
        if (!MoveSqliteFileAside(store->path, &movedTo, &moveError)) {
            store->problem = "'" + store->path + "' is damaged (" + reason + ") and could not be moved aside (" +
                             moveError + ")";
            DebugLog::Error("settings: " + store->problem + "; settings are kept in memory only and will not be saved");
            return store;
        }
        DebugLog::Error("settings: '" + store->path + "' is damaged (" + reason + "); moved it to '" +
                        movedTo + "' and starting with default settings");
        result = store->TryOpen(&reason);
    }
    if (result != OpenResult::Ok) {
        store->problem = "cannot open '" + store->path + "' (" + reason + ")";
        DebugLog::Error("settings: " + store->problem + "; settings are kept in memory only and will not be saved");
    }
    return store;
}

SettingsStore::~SettingsStore() {
    if (db && (clearAll || !dirty.empty())) Save();
    CloseDb();
}

void SettingsStore::CloseDb() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    values.clear();
}

SettingsStore::OpenResult SettingsStore::TryOpen(std::string* reason) {
    CloseDb();
    // The profile is only ever a plain file in the data folder. A link would have the game write
    // wherever it points (even outside the folder, creating the target when it dangles), so a
    // link, a pipe or a device is moved aside as damaged, never followed. (A folder in its place
    // cannot be opened at all, and leaves the store in memory.)
    std::error_code ec;
    const fs::file_status entry = fs::symlink_status(path, ec);
    if (!ec && fs::exists(entry) && entry.type() != fs::file_type::regular &&
        entry.type() != fs::file_type::directory) {
        *reason = entry.type() == fs::file_type::symlink ? "it is a symbolic link" : "it is not a regular file";
        return OpenResult::Corrupt;
    }
    // The log and index files beside it are ours alone as well; links there are dropped. A real
    // log is kept: it may hold the last saves.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        const fs::file_status status = fs::symlink_status(side, ec);
        if (ec || !fs::exists(status) || status.type() == fs::file_type::regular) continue;
        fs::remove(side, ec);
        DebugLog::Warning("settings: '" + side + "' is not a plain file; removed it");
    }
    // The folder may well be reached through links (a home on another disk); only the file itself
    // must not be one, so the folder is resolved first and the file opened without following.
    const fs::path folder = fs::canonical(fs::path(path).parent_path(), ec);
    const std::string openPath = ec ? path : (folder / fs::path(path).filename()).string();
    int rc = sqlite3_open_v2(openPath.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    const auto fail = [&](int code, const std::string& what) {
        *reason = what.empty() ? ErrorText(db, code) : what;
        const OpenResult r = IsSqliteCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
        CloseDb();
        return r;
    };
    if (rc != SQLITE_OK) return fail(rc, "");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    // Everything before the journal mode is read only (a failed index rebuild rolls back), so a
    // file that is not ours is moved aside exactly as it was found.
    // The full check, not the quick one: a key index that no longer matches its rows would make
    // saves miss the rows they replace or delete, and deleted values would come back.
    std::vector<std::string> problems;
    if (!QueryRows(db, "PRAGMA integrity_check(20)", &problems, &rc)) return fail(rc, "");
    if (!IntegrityOk(problems)) {
        // The rows are whole and only the index is damaged: rebuild it from them and keep the profile.
        std::vector<std::string> after;
        if (!OnlyIndexProblems(problems) || !Exec(db, "REINDEX", &rc) ||
            !QueryRows(db, "PRAGMA integrity_check(20)", &after, &rc) || !IntegrityOk(after))
            return fail(SQLITE_CORRUPT, "integrity check: " + problems.front());
        DebugLog::Warning("settings: '" + path + "': rebuilt a damaged index (" + problems.front() + ")");
        repaired = true;
    }

    // The file must hold exactly our table, or nothing yet. Views, triggers and indexes beside it
    // are not ours: a trigger could rewrite or wipe keys on every save, a unique index on a value
    // would make a save delete other keys. They are dropped once the table is known to be ours.
    std::vector<std::string> tables;
    std::vector<std::pair<std::string, std::string>> foreign;  // (type, name)
    {
        SqliteQuery st(db, "SELECT type, name FROM sqlite_master ORDER BY name");
        if (!st.Ok()) return fail(st.PrepareCode(), "");
        while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
            const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
            const auto* nameText = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 1));
            const std::string type = typeText ? typeText : "";
            const std::string name = nameText ? nameText : "";
            if (type == "table") {
                tables.push_back(name);
            } else if (name == "settings") {
                return fail(SQLITE_CORRUPT, "its settings is a " + type + ", not a table");
            } else if (!(type == "index" && name.rfind("sqlite_autoindex_", 0) == 0)) {
                foreign.emplace_back(type, name);
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, "");
    }
    if (!tables.empty()) {
        bool hasSettings = false;
        for (const std::string& t : tables) hasSettings = hasSettings || t == "settings";
        if (!hasSettings) {
            std::string list;
            for (const std::string& t : tables) list += (list.empty() ? "" : ", ") + t;
            return fail(SQLITE_CORRUPT, "it holds tables " + list + " but no settings table");
        }
        std::string columns;
        bool keyIsPrimary = false;
        SqliteQuery st(db, "PRAGMA table_info(settings)");
        if (!st.Ok()) return fail(st.PrepareCode(), "");
        while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
            const std::string name(reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 1)));
            columns += (columns.empty() ? "" : ",") + name;
            if (name == "key") keyIsPrimary = sqlite3_column_int(st.Get(), 5) == 1;
        }
        if (rc != SQLITE_DONE) return fail(rc, "");
        if (columns != "key,type,value")
            return fail(SQLITE_CORRUPT,
                        "its settings table has columns (" + columns + "), expected (key,type,value)");
        // Without a unique key a save would add a second row for a key instead of replacing it.
        if (!keyIsPrimary) return fail(SQLITE_CORRUPT, "its settings table has no primary key on key");
    }

    // WAL keeps a crash from ever tearing a commit; FULL also syncs every commit, so a saved
    // purchase or level result survives a power cut too. Saves come at game events, not per
    // frame, so the extra fsync (a fraction of a millisecond) costs nothing visible.
    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", &mode, &rc)) return fail(rc, "");
    if (mode != "wal") DebugLog::Warning("settings: '" + path + "' cannot use WAL; journal mode is " + mode);
    if (!Exec(db, "PRAGMA synchronous=FULL", &rc)) return fail(rc, "");
    if (!DropForeignObjects(foreign, reason)) {
        CloseDb();
        return OpenResult::Unavailable;
    }
    if (tables.empty() && !Exec(db, kCreateTable, &rc)) return fail(rc, "");
    return LoadRows(reason);
}

bool SettingsStore::DropForeignObjects(const std::vector<std::pair<std::string, std::string>>& objects,
                                       std::string* reason) {
    if (objects.empty()) return true;
    int rc = SQLITE_OK;
    std::string names;
    if (!Exec(db, "BEGIN IMMEDIATE", &rc)) {
        *reason = ErrorText(db, rc);
        return false;
    }
    for (const auto& [type, name] : objects) {
        if (type != "view" && type != "trigger" && type != "index") continue;  // other tables are left be
        // The name comes from the file: quoted as an identifier, never pasted as it stands.
        std::string quoted = "\"";
        for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        const std::string sql = "DROP " + type + " IF EXISTS " + quoted;
        if (!Exec(db, sql.c_str(), &rc)) {
            *reason = ErrorText(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        names += (names.empty() ? "" : ", ") + type + " " + name;
    }
    if (!Exec(db, "COMMIT", &rc)) {
        *reason = ErrorText(db, rc);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (!names.empty()) DebugLog::Warning("settings: '" + path + "': dropped what is not ours: " + names);
    return true;
}

SettingsStore::OpenResult SettingsStore::LoadRows(std::string* reason) {
    int rc = SQLITE_OK;
    const auto fail = [&](int code) {
        *reason = ErrorText(db, code);
        const OpenResult r = IsSqliteCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
        CloseDb();
        return r;
    };
    SqliteQuery st(db, "SELECT key, type, value FROM settings");
    if (!st.Ok()) return fail(st.PrepareCode());
    int skipped = 0;
    std::string skippedKeys;
    while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
        sqlite3_stmt* s = st.Get();
        // A key stored as a number or bytes is not one of ours, and a save could never replace
        // or delete it (it compares as text).
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int type = sqlite3_column_int(s, 1);
        const int storage = sqlite3_column_type(s, 2);
        if (type == kTypeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                values[key] = static_cast<int>(v);
                continue;
            }
        } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values[key] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            values[key] = std::nanf("");  // SQLite keeps a NaN as NULL
            continue;
        } else if (type == kTypeString && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            continue;
        }
        ++skipped;
        skippedKeys += (skippedKeys.empty() ? "" : ", ") + key;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (skipped > 0) {
        DebugLog::Warning("settings: '" + path + "': ignored " + std::to_string(skipped) +
                          " entries whose value does not match their type" +
                          (skippedKeys.empty() ? std::string() : " (" + skippedKeys + ")"));
        repaired = true;
    }
    return OpenResult::Ok;
}

int SettingsStore::GetInt(const std::string& key, int def) const {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void SettingsStore::Set(const std::string& key, Value value) {
    values[key] = std::move(value);
    dirty.insert(key);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void SettingsStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

SettingsStore::ValueType SettingsStore::TypeOf(const std::string& key) const {
    const auto it = values.find(key);
    if (it == values.end()) return ValueType::None;
    if (std::holds_alternative<int>(it->second)) return ValueType::Int;
    if (std::holds_alternative<float>(it->second)) return ValueType::Float;
    return ValueType::String;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (values.erase(key) != 0 || !clearAll) dirty.insert(key);
}

void SettingsStore::DeleteAll() {
    values.clear();
    dirty.clear();
    clearAll = true;
}

bool SettingsStore::Save() {
    if (!db) {
        // A store made memory-only on purpose (no path) has nothing to report.
        if (!saveFailureReported && !path.empty())
            DebugLog::Error("settings: not saved: '" + path +
                            "' could not be opened, the store is in memory only");
        saveFailureReported = true;
        return false;
    }
    if (!clearAll && dirty.empty()) return true;
    std::string reason;
    if (!WriteChanges(&reason)) {
        if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!saveFailureReported)
            DebugLog::Error("settings: saving to '" + path + "' failed (" + reason +
                            "); the changes are kept in memory and saved again at the next save");
        saveFailureReported = true;
        return false;
    }
    if (saveFailureReported) DebugLog::Info("settings: saving to '" + path + "' works again");
    saveFailureReported = false;
    dirty.clear();
    clearAll = false;
#ifdef __EMSCRIPTEN__
    // In a browser page the data folder lives in memory: the page copies it to the browser's
    // own storage after every save (a no-op where the page offers none, as under node).
    EM_ASM({
        if (Module.veldanePersist) Module.veldanePersist();
    });
#endif
    return true;
}

bool SettingsStore::SaveWithAttached(const std::string& otherPath,
                                     const std::function<bool(sqlite3* db, std::string* reason)>& alsoWrite) {
    if (!db) return Save();
    int rc = SQLITE_OK;
    {
        SqliteQuery attach(db, "ATTACH DATABASE ?1 AS other");
        if (!attach.Ok()) return false;
        sqlite3_bind_text(attach.Get(), 1, otherPath.data(), static_cast<int>(otherPath.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(attach.Get());
    }
    if (rc != SQLITE_DONE) {
        DebugLog::Error("settings: cannot attach '" + otherPath + "' (" + ErrorText(db, rc) + ")");
        return false;
    }
    std::string reason;
    const bool ok = Exec(db, "PRAGMA other.synchronous=FULL", &rc) && WriteChanges(&reason, &alsoWrite);
    if (!ok && sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DETACH DATABASE other", nullptr, nullptr, nullptr);
    if (!ok) {
        DebugLog::Error("settings: saving with '" + otherPath + "' failed (" +
                        (reason.empty() ? ErrorText(db, rc) : reason) + "); nothing was written");
        return false;
    }
    dirty.clear();
    clearAll = false;
    return true;
}

void SettingsStore::DiscardChanges() {
    if (!db) return;
    values.clear();
    std::string reason;
    if (LoadRows(&reason) != OpenResult::Ok)
        DebugLog::Error("settings: cannot read '" + path + "' again (" + reason + ")");
    dirty.clear();
    clearAll = false;
}

bool SettingsStore::WriteChanges(std::string* reason,
                                 const std::function<bool(sqlite3*, std::string*)>* alsoWrite) {
    int rc = SQLITE_OK;
    if (!Exec(db, "BEGIN IMMEDIATE", &rc) || (clearAll && !Exec(db, "DELETE FROM settings", &rc))) {
        *reason = ErrorText(db, rc);
        return false;
    }
    SqliteQuery upsert(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    SqliteQuery remove(db, "DELETE FROM settings WHERE key = ?1");
    if (!upsert.Ok() || !remove.Ok()) {
        *reason = ErrorText(db, upsert.Ok() ? remove.PrepareCode() : upsert.PrepareCode());
        return false;
    }
    for (const std::string& key : dirty) {
        const auto it = values.find(key);
        sqlite3_stmt* s = it == values.end() ? remove.Get() : upsert.Get();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values.end()) {
            const Value& v = it->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(s, 2, kTypeInt);
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(s, 2, kTypeFloat);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_int(s, 2, kTypeString);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            *reason = ErrorText(db, rc);
            return false;
        }
    }
    if (alsoWrite && *alsoWrite && !(*alsoWrite)(db, reason)) return false;
    if (!Exec(db, "COMMIT", &rc)) {
        *reason = ErrorText(db, rc);
        return false;
    }
    return true;
}

}  // namespace Veldane::Engine
