#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace Veldane::Core {

// One level's three counters.
struct LevelStatRow {
    int level = 0;
    uint64_t clears = 0;
    uint64_t fails = 0;
    uint64_t replays = 0;
};

// An increment waiting to be sent to the shared statistics server.
struct OutboxEntry {
    int64_t seq = 0;   // local order; the oldest goes first
    std::string id;    // unique across every player, so the server applies it once
    int level = 0;
    std::string kind;  // "Clear", "Fail" or "Replay"
};

// The level statistics of this player, in "stats.db" in the data folder (SQLite, WAL,
// synchronous FULL, opened without following a symbolic link), apart from the profile.
//
// Every increment raises the local counter and, in the same transaction, leaves an entry with a
// fresh random id in the outbox, from which a drain sends it to the shared server. A kill at any
// moment keeps both or neither. The outbox is bounded: past `outboxLimit` entries the oldest are
// dropped (they are the ones most likely already stale), counted in `DroppedFromOutbox` and
// logged; the local counters are never dropped.
//
// Open never fails: a damaged file is moved aside to "stats.db.corrupt-<n>" and counting starts
// afresh; a folder that cannot be written keeps the statistics in memory for the run. Both are
// reported on the debug log. One connection per thread.
class LevelStatsStore {
public:
    static constexpr const char* kFileName = "stats.db";
    // About 8 MB of entries: months of play offline at any pace a person plays.
    static constexpr int64_t kDefaultOutboxLimit = 100000;

    static std::unique_ptr<LevelStatsStore> Open(const std::string& dir,
                                                 int64_t outboxLimit = kDefaultOutboxLimit);
    // The file at `path` as it is, for a second connection or for reading: null (with `error`)
    // when it is missing, damaged or not ours. Nothing is moved or created.
    static std::unique_ptr<LevelStatsStore> OpenExisting(const std::string& path, std::string* error,
                                                         bool readOnly = false);
    // Statistics that live as long as the object (tests, runs without a data folder).
    static std::unique_ptr<LevelStatsStore> InMemory(int64_t outboxLimit = kDefaultOutboxLimit);

    ~LevelStatsStore();
    LevelStatsStore(const LevelStatsStore&) = delete;
    LevelStatsStore& operator=(const LevelStatsStore&) = delete;

    // Counts one `kind` ("Clear", "Fail", "Replay") of `level` and queues it for the server.
    // False (logged) when it could not be committed; nothing is half-written then.
    bool Increment(int level, std::string_view kind);

    uint64_t Count(int level, std::string_view kind) const;
    std::vector<LevelStatRow> Levels() const;  // every counted level, by number

    // The oldest `limit` entries of the outbox, oldest first.
    std::vector<OutboxEntry> PendingOutbox(int limit) const;
    // Removes the entries the server has applied (or refused for good).
    bool RemoveFromOutbox(const std::vector<int64_t>& seqs);
    int64_t OutboxSize() const;
    uint64_t DroppedFromOutbox() const;

    bool IsPersistent() const { return persistent; }
    const std::string& Path() const { return path; }

private:
    LevelStatsStore() = default;
    bool OpenFile(const std::string& file, bool create, bool readOnly, std::string* reason, bool* damaged);
    bool CreateTables(std::string* reason);
    bool TrimOutbox();
    void Close();

    sqlite3* db = nullptr;  // owned
    std::string path;
    bool persistent = false;
    int64_t outboxLimit = kDefaultOutboxLimit;
};

}  // namespace Veldane::Core
