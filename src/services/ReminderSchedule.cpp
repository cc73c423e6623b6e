/*
 * Keeps the reminders in a small SQLite database, one row per id, which the game and the notify
 * command both open. Each operation runs its own statement under a recursive mutex; that covers
 * threads sharing one object, while between processes only SQLite's own locking applies. A second
 * table holds the counter from which daily ids are drawn.
 */
#include "services/ReminderSchedule.h"

#include <sqlite3.h>

#include "engine/SqliteQuery.h"
#include "logging/DebugLog.h"
#include "services/SqliteDataFile.h"

namespace Veldane::Core {

namespace {

using Engine::SqliteQuery;
using Logging::DebugLog;

// IF NOT EXISTS leaves a table that is already in the file alone, so a column changed here does
// not reach existing files by itself.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reminders ("
    " id INTEGER PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " text INTEGER NOT NULL,"
    " due TEXT NOT NULL,"
    " state INTEGER NOT NULL,"
    " server_id INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

const SqliteDataFileKind kFile = {
    .fileName = ReminderSchedule::kFileName,
    .schema = kSchema,
    .probes = {"SELECT id, kind, text, due, state, server_id FROM reminders LIMIT 0",
               "SELECT name, value FROM counters LIMIT 0"},
    .owner = "reminders",
    .ownerOf = "the reminders'",
    .afresh = "starting with no reminders",
};

// Nine digits, the most the notify command accepts for an id.
constexpr int kMaxId = 999999999;

// Takes columns by position, so the SELECT lists in Find and All must keep this order. A kind or
// state other than 1 reads as Daily or Scheduled, matching the 0 that Put writes.
ReminderSchedule::Entry Read(const SqliteQuery& q) {
    ReminderSchedule::Entry e;
    e.id = static_cast<int>(q.Int(0));
    e.kind = q.Int(1) == 1 ? ReminderSchedule::Kind::Comeback : ReminderSchedule::Kind::Daily;
    e.text = static_cast<int>(q.Int(2));
    e.due = q.Text(3);
    e.state = q.Int(4) == 1 ? ReminderSchedule::State::Shown : ReminderSchedule::State::Scheduled;
    e.serverId = q.Int(5);
    return e;
}

}  // namespace

std::unique_ptr<ReminderSchedule> ReminderSchedule::Open(const std::string& dir, std::string* problem) {
    std::unique_ptr<ReminderSchedule> schedule(new ReminderSchedule());
    if (OpenSqliteDataDir(dir, kFile, &schedule->path, &schedule->db, problem)) return schedule;
    return nullptr;
}

ReminderSchedule::~ReminderSchedule() {
    if (db) sqlite3_close_v2(db);
}

bool ReminderSchedule::Put(const Entry& e) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    SqliteQuery q(db,
                  "INSERT OR REPLACE INTO reminders (id, kind, text, due, state, server_id) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    q.Bind(1, e.id)
        .Bind(2, e.kind == Kind::Comeback ? 1 : 0)
        .Bind(3, e.text)
        .Bind(4, e.due)
        .Bind(5, e.state == State::Shown ? 1 : 0)
        .Bind(6, e.serverId);
    if (q.Step() == SQLITE_DONE) return true;
    DebugLog::Error("reminders: cannot record reminder " + std::to_string(e.id) + " (" +
                    SqliteErrorText(db, sqlite3_errcode(db)) + ")");
    return false;
}

std::optional<ReminderSchedule::Entry> ReminderSchedule::Find(int id) const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    SqliteQuery q(db, "SELECT id, kind, text, due, state, server_id FROM reminders WHERE id = ?1");
    q.Bind(1, id);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return Read(q);
}

bool ReminderSchedule::MarkShown(int id, int64_t serverId) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    SqliteQuery q(db, "UPDATE reminders SET state = 1, server_id = ?2 WHERE id = ?1");
    q.Bind(1, id).Bind(2, serverId);
    // An UPDATE that matches no row also ends in SQLITE_DONE; the change count tells a reminder
    // cancelled meanwhile from one marked.
    return q.Step() == SQLITE_DONE && sqlite3_changes(db) == 1;
}

bool ReminderSchedule::Remove(int id) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    SqliteQuery q(db, "DELETE FROM reminders WHERE id = ?1");
    q.Bind(1, id);
    // True also when there was no such row.
    return q.Step() == SQLITE_DONE;
}

std::vector<ReminderSchedule::Entry> ReminderSchedule::All() const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    std::vector<Entry> out;
    SqliteQuery q(db, "SELECT id, kind, text, due, state, server_id FROM reminders ORDER BY due, id");
    while (q.Step() == SQLITE_ROW) out.push_back(Read(q));
    return out;
}

// The counter holds the next id to try, and ids in use or equal to reserved are stepped over. With
// the counter at 1234 and 1234 reserved, a free 1235 is returned and 1236 stored. Find locks the
// mutex again, which is why it is recursive.
int ReminderSchedule::NextDailyId(int reserved) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    SqliteQuery read(db, "SELECT value FROM counters WHERE name = 'daily'");
    int64_t next = read.Step() == SQLITE_ROW ? read.Int(0) : 1;
    for (int tries = 0; tries < 1000; ++tries) {
        // An id past the limit starts again at 1, as after 999999999 was handed out and 1000000000
        // stored.
        if (next < 1 || next > kMaxId) next = 1;
        if (next != reserved && !Find(static_cast<int>(next))) break;
        ++next;
    }
    SqliteQuery write(db, "INSERT OR REPLACE INTO counters (name, value) VALUES ('daily', ?1)");
    write.Bind(1, next + 1);
    write.Step();
    return static_cast<int>(next);
}

}  // namespace Veldane::Core
