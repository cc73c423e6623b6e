#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/LevelStatsStore.h"

namespace Veldane::Core {

// One connection to the shared statistics server (PostgreSQL, through libpq). The connection
// string is the operator's and may hold a password, so nothing here ever logs or returns it:
// messages name the host and the database only (Describe).
class StatsServer {
public:
    // What happened to one increment.
    enum class Outcome { Applied, Refused, Failed };

    ~StatsServer();
    StatsServer(const StatsServer&) = delete;
    StatsServer& operator=(const StatsServer&) = delete;

    // Whether this build can talk to a server at all.
    static bool Available();
    // Connects, giving up after a few seconds; null with `error` (never the connection string).
    static std::unique_ptr<StatsServer> Connect(const std::string& conninfo, std::string* error);
    // "host db.example, database veldane" from a connection string or URL.
    static std::string Describe(const std::string& conninfo);

    // Sends `entries` in one transaction, each through veldane_stats.increment, which records its
    // id with its +1 so that a resend counts nothing. Fills `done` with the seqs the server has
    // now taken (applied, or refused for good as malformed); false when the rest must wait (the
    // server is down or not set up), with `error`.
    bool Send(const std::vector<OutboxEntry>& entries, std::vector<int64_t>* done, std::string* error);
    // Every level's counters as the server holds them; false with `error` (a role that may not
    // read them, as the game's own may not, is told so).
    bool ReadCounters(std::vector<LevelStatRow>* rows, std::string* error);
    bool Healthy() const;

private:
    struct Connection;
    explicit StatsServer(std::unique_ptr<Connection> connection);
    Outcome SendOne(const OutboxEntry& entry, std::string* error);
    std::unique_ptr<Connection> conn;
};

// The server the operator chose: VELDANE_STATS_URL, else "stats_url" of the services settings,
// else nothing (an empty string).
std::string ConfiguredStatsServer();
// For reading the totals: VELDANE_STATS_READ_URL, else the server above.
std::string ConfiguredStatsReader();

}  // namespace Veldane::Core
