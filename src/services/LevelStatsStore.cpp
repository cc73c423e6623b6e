/*
 * Keeps per-level counters in an SQLite database, together with a queue of increments still to be
 * sent. Each factory passes its file through one routine that opens, checks and prepares it, and
 * the folder-based one falls back to a private in-memory database when the file cannot be used. An
 * increment writes its counter, its queue entry and any trimming in one transaction. A sender
 * reads the queue without changing it and later deletes entries by sequence number. With no
 * connection held, counting is refused and lookups give zero or nothing.
 */
#include "services/LevelStatsStore.h"

#include <sqlite3.h>
#include <sys/random.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/DamagedSqliteFile.h"
#include "engine/SqliteQuery.h"
#include "logging/DebugLog.h"
#include "services/SqliteDataFile.h"

namespace Veldane::Core {
namespace fs = std::filesystem;
using Engine::SqliteQuery;
using Logging::DebugLog;

namespace {

// Run on every writable open, hence IF NOT EXISTS. The key on (level, kind) is what the upsert in
// Increment conflicts on. AUTOINCREMENT keeps a deleted seq from being given out again, so a late
// RemoveFromOutbox cannot hit a newer entry.
constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS counters (level INTEGER NOT NULL, kind TEXT NOT NULL, "
    "count INTEGER NOT NULL, PRIMARY KEY (level, kind));"
    "CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
    "level INTEGER NOT NULL, kind TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

// The message belongs to the latest call on the connection, so it has to be read before anything
// else runs there.
std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "cannot open"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// 128 random bits as hex: ids from every player's outbox never meet on the server.
std::string NewId() {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked, so the loop goes on from the offset reached:
    // 10 bytes first, say, then the other 6.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // All sixteen bytes or nothing: an empty id makes Increment refuse to count.
    if (got < sizeof bytes) return {};
    char text[33];
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator lands in text[32]. A byte of 10 becomes "0a".
    for (size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return std::string(text, 32);
}

// The match is exact, so "clear" is refused. Levels sorts its rows by the same three names, so a
// new kind has to be added there too.
bool KnownKind(std::string_view kind) { return kind == "Clear" || kind == "Fail" || kind == "Replay"; }

}  // namespace

// The store is returned even if the in-memory database cannot be opened; db is then null and
// increments return false.
std::unique_ptr<LevelStatsStore> LevelStatsStore::InMemory(int64_t outboxLimit) {
    std::unique_ptr<LevelStatsStore> store(new LevelStatsStore());
    store->outboxLimit = outboxLimit;
    std::string reason;
    bool damaged = false;
    if (!store->OpenFile(":memory:", true, false, &reason, &damaged))
        DebugLog::Error("statistics: cannot keep counters even in memory (" + reason + ")");
    return store;
}

std::unique_ptr<LevelStatsStore> LevelStatsStore::OpenExisting(const std::string& path, std::string* error,
                                                               bool readOnly) {
    std::error_code ec;
    // symlink_status does not follow a link, so a link is turned away here just like a missing
    // file.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
        if (error) *error = "'" + path + "' does not exist";
        return nullptr;
    }
    std::unique_ptr<LevelStatsStore> store(new LevelStatsStore());
    std::string reason;
    bool damaged = false;
    // With create false, a file that vanishes after the check above is not replaced by an empty
    // one.
    if (!store->OpenFile(path, false, readOnly, &reason, &damaged)) {
        if (error) *error = "'" + path + "': " + reason;
        return nullptr;
    }
    store->persistent = true;
    return store;
}

// Tries the file, then a new file once a damaged one is out of the way, then memory. persistent is
// set only when a file was opened, so each fallback leaves it false.
std::unique_ptr<LevelStatsStore> LevelStatsStore::Open(const std::string& dir, int64_t outboxLimit) {
    std::unique_ptr<LevelStatsStore> store(new LevelStatsStore());
    store->outboxLimit = outboxLimit;
    // Reuses the store already built, so the outbox limit carries over. It moves the store out, so
    // the caller must return its result at once.
    const auto inMemory = [&](const std::string& why) {
        DebugLog::Error("statistics: " + why + "; level statistics are kept in memory for this run");
        std::string reason;
        bool damaged = false;
        store->OpenFile(":memory:", true, false, &reason, &damaged);
        return std::move(store);
    };
    if (dir.empty()) return inMemory("no data folder given");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) return inMemory("cannot use data folder '" + dir + "'");
    const std::string file = (fs::path(dir) / kFileName).string();
    store->path = file;
    if (fs::is_symlink(fs::symlink_status(file, ec)))
        return inMemory("'" + file + "' is a symbolic link, which the game does not follow");

    std::string reason;
    bool damaged = false;
    if (!store->OpenFile(file, true, false, &reason, &damaged)) {
        // Only damage justifies moving the file: one that is merely locked or unreadable may hold
        // good counters and stays where it is.
        if (!damaged) return inMemory("cannot open '" + file + "' (" + reason + ")");
        std::string movedTo, moveError;
        if (!Engine::MoveSqliteFileAside(file, &movedTo, &moveError))
            return inMemory("'" + file + "' is damaged (" + reason + ") and could not be moved aside (" +
                            moveError + ")");
        DebugLog::Error("statistics: '" + file + "' is damaged (" + reason + "); moved it to '" + movedTo +
                        "' and counting afresh");
        if (!store->OpenFile(file, true, false, &reason, &damaged))
            return inMemory("cannot open '" + file + "' (" + reason + ")");
    }
    store->persistent = true;
    return store;
}

LevelStatsStore::~LevelStatsStore() { Close(); }

// OpenFile can fail and close while a query object is still in scope. sqlite3_close_v2 then defers
// the real close until the last statement is finalized, where sqlite3_close would refuse.
void LevelStatsStore::Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

// Connects, checks the content, and only then, for a writable store, sets the journal and creates
// tables. After a failure db is null again and `reason` is filled.
bool LevelStatsStore::OpenFile(const std::string& file, bool create, bool readOnly, std::string* reason,
                               bool* damaged) {
    Close();
    *damaged = false;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly) flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOFOLLOW;  // a link planted in the data folder is refused, not written through
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // The text is copied before Close, because it belongs to the connection. A failed
    // sqlite3_open_v2 usually still leaves a handle that must be closed.
    const auto fail = [&](int code, const std::string& what) {
        *reason = what.empty() ? ErrorText(db) : what;
        *damaged = Engine::IsSqliteCorruption(code);
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, "");
    sqlite3_extended_result_codes(db, 1);
    // The drain's connection and the game's take turns; neither holds the file for long.
    sqlite3_busy_timeout(db, 5000);

    // Checked before anything is written, so a file that is not ours is moved aside as it was.
    {
        SqliteQuery st(db, "PRAGMA quick_check(5)");
        if (!st.Ok()) return fail(sqlite3_errcode(db), "");
        // A sound file gives the single row "ok", a new empty one included; otherwise there are up
        // to five rows of problems, of which the first becomes the reason.
        rc = sqlite3_step(st.Get());
        if (rc != SQLITE_ROW) return fail(rc, "");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0));
        if (!text || std::string(text) != "ok")
            return fail(SQLITE_CORRUPT, std::string("integrity check: ") + (text ? text : "?"));
    }
    {
        // The filter skips SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT
        // brings. One foreign table is enough to refuse the file, while a missing table is no
        // error here.
        SqliteQuery st(db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        if (!st.Ok()) return fail(sqlite3_errcode(db), "");
        while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) {
            const std::string name(reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 0)));
            if (name != "counters" && name != "outbox" && name != "meta")
                return fail(SQLITE_CORRUPT, "it holds a table '" + name + "' that is not ours");
        }
        if (rc != SQLITE_DONE) return fail(rc, "");
    }
    // The steps below write to the database, which a read-only connection cannot do.
    if (readOnly) return true;

    // WAL: a kill never tears a commit. FULL: a counted win survives a power cut as well.
    if (file != ":memory:") {
        SqliteQuery st(db, "PRAGMA journal_mode=WAL");
        if (!st.Ok() || sqlite3_step(st.Get()) != SQLITE_ROW) return fail(sqlite3_errcode(db), "");
    }
    if (!Exec(db, "PRAGMA synchronous=FULL")) return fail(sqlite3_errcode(db), "");
    if (!CreateTables(reason)) {
        *damaged = Engine::IsSqliteCorruption(sqlite3_errcode(db));
        Close();
        return false;
    }
    return true;
}

// The tables appear together or not at all. The message is read before ROLLBACK, which would
// replace it.
bool LevelStatsStore::CreateTables(std::string* reason) {
    if (Exec(db, "BEGIN IMMEDIATE") && Exec(db, kCreateTables) && Exec(db, "COMMIT")) return true;
    *reason = ErrorText(db);
    Exec(db, "ROLLBACK");
    return false;
}

bool LevelStatsStore::Increment(int level, std::string_view kind) {
    if (!db || level <= 0 || !KnownKind(kind)) return false;
    const std::string id = NewId();
    const auto fail = [&](const char* what) {
        DebugLog::Error(std::string("statistics: could not count a ") + std::string(kind) + " of level " +
                        std::to_string(level) + " (" + what + ": " + ErrorText(db) + ")");
        // Autocommit is 0 only inside a transaction. After a failed BEGIN there is nothing to roll
        // back, and SQLite may itself have rolled back on errors such as a full disk.
        if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
        return false;
    };
    if (id.empty()) return fail("no random id");
    // IMMEDIATE takes the write lock now, so any wait for another connection happens here, under
    // the busy timeout, and not halfway through.
    if (!Exec(db, "BEGIN IMMEDIATE")) return fail("begin");
    {
        // The first increment inserts 1 and later ones add to it: three clears of level 7 leave
        // one row with count 3.
        SqliteQuery st(db,
                       "INSERT INTO counters (level, kind, count) VALUES (?1, ?2, 1) "
                       "ON CONFLICT (level, kind) DO UPDATE SET count = count + 1");
        if (!st.Ok()) return fail("counter");
        sqlite3_bind_int(st.Get(), 1, level);
        // A string_view need not end in a null, so its length is passed; SQLITE_TRANSIENT makes
        // SQLite take its own copy.
        sqlite3_bind_text(st.Get(), 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st.Get()) != SQLITE_DONE) return fail("counter");
    }
    {
        SqliteQuery st(db, "INSERT INTO outbox (id, level, kind) VALUES (?1, ?2, ?3)");
        if (!st.Ok()) return fail("outbox");
        sqlite3_bind_text(st.Get(), 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st.Get(), 2, level);
        sqlite3_bind_text(st.Get(), 3, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st.Get()) != SQLITE_DONE) return fail("outbox");
    }
    if (!TrimOutbox()) return fail("outbox limit");
    if (!Exec(db, "COMMIT")) return fail("commit");
    return true;
}

// Must run inside the caller's transaction: on false the work may be half done, and Increment
// rolls it back.
bool LevelStatsStore::TrimOutbox() {
    int64_t size = 0;
    {
        SqliteQuery st(db, "SELECT count(*) FROM outbox");
        if (!st.Ok() || sqlite3_step(st.Get()) != SQLITE_ROW) return false;
        size = sqlite3_column_int64(st.Get(), 0);
    }
    // With a limit of 10 and 26 entries, the 16 with the lowest seq go at once, as can happen when
    // a file is reopened with a smaller limit.
    const int64_t excess = size - outboxLimit;
    if (excess <= 0) return true;
    {
        SqliteQuery st(db, "DELETE FROM outbox WHERE seq IN (SELECT seq FROM outbox ORDER BY seq LIMIT ?1)");
        if (!st.Ok()) return false;
        sqlite3_bind_int64(st.Get(), 1, excess);
        if (sqlite3_step(st.Get()) != SQLITE_DONE) return false;
    }
    {
        // A running total, stored with the deletion itself: drops of 16 and then 1 leave 17.
        SqliteQuery st(db,
                       "INSERT INTO meta (key, value) VALUES ('outbox_dropped', ?1) "
                       "ON CONFLICT (key) DO UPDATE SET value = value + ?1");
        if (!st.Ok()) return false;
        sqlite3_bind_int64(st.Get(), 1, excess);
        if (sqlite3_step(st.Get()) != SQLITE_DONE) return false;
    }
    DebugLog::Warning("statistics: the outbox for the server is full (" + std::to_string(outboxLimit) +
                      " increments); dropped the oldest " + std::to_string(excess) +
                      " (the local counters keep them)");
    return true;
}

// A missing row, a failed query and a negative stored value all read as 0.
uint64_t LevelStatsStore::Count(int level, std::string_view kind) const {
    if (!db) return 0;
    SqliteQuery st(db, "SELECT count FROM counters WHERE level = ?1 AND kind = ?2");
    if (!st.Ok()) return 0;
    sqlite3_bind_int(st.Get(), 1, level);
    sqlite3_bind_text(st.Get(), 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.Get()) != SQLITE_ROW) return 0;
    const sqlite3_int64 v = sqlite3_column_int64(st.Get(), 0);
    return v > 0 ? static_cast<uint64_t>(v) : 0;
}

std::vector<LevelStatRow> LevelStatsStore::Levels() const {
    std::vector<LevelStatRow> rows;
    if (!db) return rows;
    SqliteQuery st(db, "SELECT level, kind, count FROM counters WHERE level > 0 ORDER BY level");
    if (!st.Ok()) return rows;
    while (sqlite3_step(st.Get()) == SQLITE_ROW) {
        const int level = sqlite3_column_int(st.Get(), 0);
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 1));
        const std::string kind = kindText ? kindText : "";
        const sqlite3_int64 raw = sqlite3_column_int64(st.Get(), 2);
        const uint64_t count = raw > 0 ? static_cast<uint64_t>(raw) : 0;
        // ORDER BY puts a level's rows side by side, so comparing with the last row is enough. (3,
        // Clear, 5), (3, Fail, 2), (7, Clear, 1) give two rows, and kinds without a counter stay
        // 0.
        if (rows.empty() || rows.back().level != level) rows.push_back(LevelStatRow{level, 0, 0, 0});
        if (kind == "Clear") rows.back().clears = count;
        if (kind == "Fail") rows.back().fails = count;
        if (kind == "Replay") rows.back().replays = count;
    }
    return rows;
}

// Entries stay queued after being read, so a sender that stops before RemoveFromOutbox gets the
// same ids again. SQLite takes a negative limit as no limit.
std::vector<OutboxEntry> LevelStatsStore::PendingOutbox(int limit) const {
    std::vector<OutboxEntry> entries;
    if (!db) return entries;
    SqliteQuery st(db, "SELECT seq, id, level, kind FROM outbox ORDER BY seq LIMIT ?1");
    if (!st.Ok()) return entries;
    sqlite3_bind_int(st.Get(), 1, limit);
    while (sqlite3_step(st.Get()) == SQLITE_ROW) {
        OutboxEntry e;
        e.seq = sqlite3_column_int64(st.Get(), 0);
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 1));
        e.id = id ? id : "";
        e.level = sqlite3_column_int(st.Get(), 2);
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st.Get(), 3));
        e.kind = kind ? kind : "";
        entries.push_back(std::move(e));
    }
    return entries;
}

// Removes the whole list or none of it. A seq that is already gone still counts as done, so
// repeating a removal succeeds.
bool LevelStatsStore::RemoveFromOutbox(const std::vector<int64_t>& seqs) {
    if (!db) return false;
    if (seqs.empty()) return true;
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    SqliteQuery st(db, "DELETE FROM outbox WHERE seq = ?1");
    bool ok = st.Ok();
    for (size_t i = 0; ok && i < seqs.size(); ++i) {
        // A stepped statement refuses new bindings until it is reset; on the first round this
        // changes nothing.
        sqlite3_reset(st.Get());
        sqlite3_bind_int64(st.Get(), 1, seqs[i]);
        ok = sqlite3_step(st.Get()) == SQLITE_DONE;
    }
    if (ok && Exec(db, "COMMIT")) return true;
    Exec(db, "ROLLBACK");
    return false;
}

int64_t LevelStatsStore::OutboxSize() const {
    if (!db) return 0;
    SqliteQuery st(db, "SELECT count(*) FROM outbox");
    if (!st.Ok() || sqlite3_step(st.Get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(st.Get(), 0);
}

// The row first appears when something is dropped; until then the answer is 0.
uint64_t LevelStatsStore::DroppedFromOutbox() const {
    if (!db) return 0;
    SqliteQuery st(db, "SELECT value FROM meta WHERE key = 'outbox_dropped'");
    if (!st.Ok() || sqlite3_step(st.Get()) != SQLITE_ROW) return 0;
    const sqlite3_int64 v = sqlite3_column_int64(st.Get(), 0);
    return v > 0 ? static_cast<uint64_t>(v) : 0;
}

}  // namespace Veldane::Core
