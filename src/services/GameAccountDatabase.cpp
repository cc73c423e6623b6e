/*
 * Keeps the player's account in two SQLite tables: key/value text for the sign-in flag and the
 * name, and one row per achievement. Open hands out an object only once its file is usable, so the
 * other methods take `db` as open. The sign-in and name accessors all go through Value and
 * SetValue, while the achievement methods run their own statements. Writes report failure by
 * returning false and logging it; reads fall back to an empty result.
 */
#include "services/GameAccountDatabase.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/SqliteQuery.h"
#include "logging/DebugLog.h"
#include "services/SqliteDataFile.h"

namespace Veldane::Core {

namespace {

using Engine::SqliteQuery;
using Logging::DebugLog;

// IF NOT EXISTS leaves the tables of an existing file as they are, so a column changed here does
// not reach accounts already on disk.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS account (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " progress REAL NOT NULL,"
    " unlocked_at INTEGER NOT NULL);";

// With LIMIT 0 the probes return no rows, but SQLite can only prepare them when those tables and
// columns exist. Keep them in step with the schema above.
const SqliteDataFileKind kFile = {
    .fileName = GameAccountDatabase::kFileName,
    .schema = kSchema,
    .probes = {"SELECT id, progress, unlocked_at FROM achievements LIMIT 0",
               "SELECT key, value FROM account LIMIT 0"},
    .owner = "account",
    .ownerOf = "the account's",
    .afresh = "starting a new account",
};

}  // namespace

std::unique_ptr<GameAccountDatabase> GameAccountDatabase::Open(const std::string& dir, std::string* problem) {
    std::unique_ptr<GameAccountDatabase> account(new GameAccountDatabase());
    // On failure `account` is destroyed on return, and its destructor closes any handle already
    // stored in it. `problem` must not be null, as the text is appended to it.
    if (OpenSqliteDataDir(dir, kFile, &account->path, &account->db, problem)) return account;
    *problem += "; signing in is off";
    return nullptr;
}

GameAccountDatabase::~GameAccountDatabase() {
    if (db) sqlite3_close_v2(db);
}

std::string GameAccountDatabase::Value(const char* key) const {
    SqliteQuery find(db, "SELECT value FROM account WHERE key = ?1");
    find.Bind(1, std::string(key));
    // A missing key and a failed query both give an empty string, so SignedIn then reads as false.
    return find.Ok() && find.Step() == SQLITE_ROW ? find.Text(0) : std::string();
}

bool GameAccountDatabase::SetValue(const char* key, const std::string& value) {
    // REPLACE relies on `key` being the primary key: a second write takes the place of the first
    // row.
    SqliteQuery set(db, "INSERT OR REPLACE INTO account (key, value) VALUES (?1, ?2)");
    set.Bind(1, std::string(key)).Bind(2, value);
    if (set.Ok() && set.Step() == SQLITE_DONE) return true;
    DebugLog::Error("account: cannot write '" + path + "' (" + SqliteErrorText(db, set.Code()) + ")");
    return false;
}

bool GameAccountDatabase::SignedIn() const {
    return Value("signed_in") == "1";
}

bool GameAccountDatabase::SetSignedIn(bool signedIn) {
    return SetValue("signed_in", signedIn ? "1" : "0");
}

std::string GameAccountDatabase::PlayerName() const {
    return Value("player_name");
}

bool GameAccountDatabase::SetPlayerName(const std::string& name) {
    return SetValue("player_name", name);
}

bool GameAccountDatabase::ReportProgress(const std::string& id, double percent, int64_t now) {
    // Clamped before binding, so a report of 120 is stored as 100 and counts as an unlock.
    percent = std::clamp(percent, 0.0, 100.0);
    // The unlock time is set once, by the first report that reaches 100, and never moved.
    SqliteQuery upsert(
        db,
        "INSERT INTO achievements (id, progress, unlocked_at) VALUES (?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 "
        "ELSE 0 END) ON CONFLICT(id) DO UPDATE SET progress = MAX(progress, excluded.progress), "
        "unlocked_at = CASE WHEN unlocked_at = 0 AND excluded.progress >= 100 THEN ?3 ELSE unlocked_at END");
    // For a new id, 40 stores progress 40 and time 0; 100 at time 500 then stores 100 and 500; a
    // later 60 at 900 changes neither. As 0 marks a locked row, `now` must not be 0.
    upsert.Bind(1, id).Bind(2, percent).Bind(3, now);
    if (upsert.Ok() && upsert.Step() == SQLITE_DONE) return true;
    DebugLog::Error("account: cannot record achievement progress (" + SqliteErrorText(db, upsert.Code()) + ")");
    return false;
}

std::optional<AchievementRecord> GameAccountDatabase::Find(const std::string& id) const {
    SqliteQuery find(db, "SELECT id, progress, unlocked_at FROM achievements WHERE id = ?1");
    find.Bind(1, id);
    // An id never reported and a query that failed look the same to the caller.
    if (!find.Ok() || find.Step() != SQLITE_ROW) return std::nullopt;
    return AchievementRecord{find.Text(0), find.Real(1), find.Int(2)};
}

std::vector<AchievementRecord> GameAccountDatabase::All() const {
    std::vector<AchievementRecord> all;
    // Sorted by id so the order is stable between calls. An error while stepping ends the loop,
    // and the rows read so far are returned.
    SqliteQuery list(db, "SELECT id, progress, unlocked_at FROM achievements ORDER BY id");
    while (list.Ok() && list.Step() == SQLITE_ROW) all.push_back({list.Text(0), list.Real(1), list.Int(2)});
    return all;
}

}  // namespace Veldane::Core
