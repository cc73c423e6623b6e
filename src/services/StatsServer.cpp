/*
 * Delivers queued level counts to a PostgreSQL server and reads the totals back, or, when built
 * without libpq, refuses both with a message. Connect is the way to get a StatsServer, and it
 * hands one out only once the connection is up. Send first tries a whole lot in one transaction
 * and falls back to single entries when the server rejects something but the connection survives.
 * Error texts are built so that the connection string stays out of them.
 */
#include "services/StatsServer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef VELDANE_HAVE_LIBPQ
#include <libpq-fe.h>
#endif

#include "services/ServicesSettings.h"

namespace Veldane::Core {

// A variable that is set but empty still wins over the settings and gives an empty string, which
// turns the server off for this run.
std::string ConfiguredStatsServer() {
    if (const char* url = std::getenv("VELDANE_STATS_URL")) return url;
    // Its problems are the game's to report when it reads the file for its other services.
    std::vector<std::string> problems;
    return ServicesSettings::Load(ServicesSettings::DefaultPath(), problems).statsUrl;
}

// Here an empty variable counts as unset, unlike VELDANE_STATS_URL, and falls through to the
// counting server.
std::string ConfiguredStatsReader() {
    const char* url = std::getenv("VELDANE_STATS_READ_URL");
    return url && *url ? url : ConfiguredStatsServer();
}

#ifdef VELDANE_HAVE_LIBPQ

// Closes the connection whenever its owner goes, including after a failed connect, since libpq
// wants PQfinish for those handles as well.
struct StatsServer::Connection {
    PGconn* pg = nullptr;
    ~Connection() {
        if (pg) PQfinish(pg);
    }
};

namespace {

// Owns a result for one scope.
class Result {
public:
    explicit Result(PGresult* r) : res(r) {}
    ~Result() { PQclear(res); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* Get() const { return res; }
    // A null result, as libpq gives when out of memory, has a fatal status and so counts as a
    // failure.
    bool Ok() const {
        const ExecStatusType s = PQresultStatus(res);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    // Empty when the error did not come from the server, such as a lost connection. RefusedForGood
    // then says no and the entry waits.
    std::string State() const {
        const char* s = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        return s ? s : "";
    }

private:
    PGresult* res;
};

// libpq's messages end in a newline and may run over several lines, while a log entry wants one.
std::string FirstLine(const char* text) {
    std::string s = text ? text : "";
    const size_t nl = s.find('\n');
    if (nl != std::string::npos) s.resize(nl);
    return s;
}

std::string ErrorOf(PGconn* pg, const Result& r) {
    const char* primary = PQresultErrorField(r.Get(), PG_DIAG_MESSAGE_PRIMARY);
    return primary ? std::string(primary) : FirstLine(PQerrorMessage(pg));
}

// A value the server will never take (a malformed id, an unknown kind): data exceptions (22) and
// broken constraints (23). Anything else may pass later and waits.
bool RefusedForGood(const std::string& state) { return state.rfind("22", 0) == 0 || state.rfind("23", 0) == 0; }

}  // namespace

bool StatsServer::Available() { return true; }

StatsServer::StatsServer(std::unique_ptr<Connection> connection) : conn(std::move(connection)) {}
StatsServer::~StatsServer() = default;

std::string StatsServer::Describe(const std::string& conninfo) {
    char* err = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &err);
    if (err) PQfreemem(err);  // its text may quote the string
    if (!options) return "an unreadable server address";
    std::string host, db;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        // `host` wins over `hostaddr` in either order: an address is taken only while no host is
        // known, and a later host replaces it.
        if (std::strcmp(o->keyword, "host") == 0 || (host.empty() && std::strcmp(o->keyword, "hostaddr") == 0))
            host = o->val;
        if (std::strcmp(o->keyword, "dbname") == 0) db = o->val;
    }
    PQconninfoFree(options);
    return "host " + (host.empty() ? std::string("(local socket)") : host) + ", database " +
           (db.empty() ? std::string("(default)") : db);
}

std::unique_ptr<StatsServer> StatsServer::Connect(const std::string& conninfo, std::string* error) {
    // libpq would read an empty string as "use the defaults" and might reach some local server, so
    // it is turned away first.
    if (conninfo.empty()) {
        if (error) *error = "no statistics server is configured";
        return nullptr;
    }
    // An unreadable string is refused here: libpq's own message about it would quote it.
    char* parseError = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), &parseError);
    if (parseError) PQfreemem(parseError);
    if (!parsed) {
        if (error) *error = "the statistics server's address cannot be read";
        return nullptr;
    }
    PQconninfoFree(parsed);
    // Ours come first so that what the operator wrote overrides them.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"5", "veldane", conninfo.c_str(), nullptr};
    auto connection = std::make_unique<Connection>();
    connection->pg = PQconnectdbParams(keys, values, 1);
    // A failed connect still gives a handle holding the message; `connection` closes it on return.
    if (!connection->pg || PQstatus(connection->pg) != CONNECTION_OK) {
        if (error)
            *error = "cannot reach the statistics server (" + Describe(conninfo) + "): " +
                     (connection->pg ? FirstLine(PQerrorMessage(connection->pg)) : "out of memory");
        return nullptr;
    }
    return std::unique_ptr<StatsServer>(new StatsServer(std::move(connection)));
}

// Reports what libpq last saw and sends nothing, so a dropped connection shows only after a call
// on it has failed.
bool StatsServer::Healthy() const { return conn && conn->pg && PQstatus(conn->pg) == CONNECTION_OK; }

// Sorts a failure by its SQLSTATE: "22P02" starts with "22" and is Refused, while "42501" is
// Failed and stays queued. A lost connection is Failed whatever the state says.
StatsServer::Outcome StatsServer::SendOne(const OutboxEntry& entry, std::string* error) {
    const std::string level = std::to_string(entry.level);
    const char* params[] = {entry.id.c_str(), level.c_str(), entry.kind.c_str()};
    Result r(PQexecParams(conn->pg, "SELECT veldane_stats.increment($1, $2::integer, $3)", 3, nullptr, params,
                          nullptr, nullptr, 0));
    if (r.Ok()) return Outcome::Applied;
    if (error) *error = ErrorOf(conn->pg, r);
    return Healthy() && RefusedForGood(r.State()) ? Outcome::Refused : Outcome::Failed;
}

// `done` matters even when this returns false: entries taken before the failure are listed in it
// and should leave the outbox.
bool StatsServer::Send(const std::vector<OutboxEntry>& entries, std::vector<int64_t>* done, std::string* error) {
    done->clear();
    if (entries.empty()) return true;
    if (!Healthy()) {
        if (error) *error = "the connection to the statistics server was lost";
        return false;
    }
    // One transaction for the lot: a single commit (and one flush on the server) for many wins.
    // Counters are taken in one fixed order by every player, so two lots never wait on each other.
    std::vector<const OutboxEntry*> ordered;
    for (const OutboxEntry& e : entries) ordered.push_back(&e);
    // Sorts pointers, so `entries` keeps its order. Level 7 Clear, level 3 Fail and level 3 Clear
    // go out as 3 Clear, 3 Fail, 7 Clear.
    std::sort(ordered.begin(), ordered.end(), [](const OutboxEntry* a, const OutboxEntry* b) {
        return a->level != b->level ? a->level < b->level : a->kind < b->kind;
    });
    std::string batchError;
    // The first failure stops the loop, because PostgreSQL rejects further statements in a
    // transaction that has failed.
    bool whole = Result(PQexec(conn->pg, "BEGIN")).Ok();
    for (size_t i = 0; whole && i < ordered.size(); ++i)
        whole = SendOne(*ordered[i], &batchError) == Outcome::Applied;
    if (whole) whole = Result(PQexec(conn->pg, "COMMIT")).Ok();
    if (whole) {
        // Listed only once COMMIT has succeeded; until then the server may still drop the whole
        // lot.
        for (const OutboxEntry& e : entries) done->push_back(e.seq);
        return true;
    }
    // Ends the failed transaction. Without it the single sends below would be rejected too; with
    // it each one commits by itself.
    Result(PQexec(conn->pg, "ROLLBACK"));
    if (!Healthy()) {
        if (error) *error = batchError.empty() ? "the connection to the statistics server was lost" : batchError;
        return false;
    }
    // Something in the lot was refused: one at a time, so the good ones still count.
    for (const OutboxEntry& e : entries) {
        std::string why;
        switch (SendOne(e, &why)) {
            case Outcome::Applied:
                done->push_back(e.seq);
                break;
            case Outcome::Refused:
                // A refused entry counts as done, or it would come back with every lot. `error` is
                // set although the result is true, so callers should look at both.
                done->push_back(e.seq);
                if (error) *error = "the server refused an increment of level " + std::to_string(e.level) + ": " + why;
                break;
            case Outcome::Failed:
                if (error) *error = why;
                return false;
        }
    }
    return true;
}

// Folds one row per level and kind into one per level, relying on the query's order. Rows (3,
// Clear, 10), (3, Fail, 4), (5, Clear, 2) give level 3 with 10 clears and 4 fails, then level 5
// with 2 clears.
bool StatsServer::ReadCounters(std::vector<LevelStatRow>* rows, std::string* error) {
    rows->clear();
    Result r(PQexec(conn->pg, "SELECT level, kind, count FROM veldane_stats.counters ORDER BY level, kind"));
    if (!r.Ok()) {
        if (error) {
            *error = ErrorOf(conn->pg, r);
            if (r.State() == "42501")
                *error += " (this role may not read the counters; the game's own role may only count: "
                          "set VELDANE_STATS_READ_URL to a reading role such as veldane_stats_reader)";
        }
        return false;
    }
    for (int i = 0; i < PQntuples(r.Get()); ++i) {
        const int level = std::atoi(PQgetvalue(r.Get(), i, 0));
        const std::string kind = PQgetvalue(r.Get(), i, 1);
        const uint64_t count = std::strtoull(PQgetvalue(r.Get(), i, 2), nullptr, 10);
        // A level's first row creates its entry with zeros, so kinds the server has no row for
        // read as 0.
        if (rows->empty() || rows->back().level != level) rows->push_back(LevelStatRow{level, 0, 0, 0});
        if (kind == "Clear") rows->back().clears = count;
        if (kind == "Fail") rows->back().fails = count;
        if (kind == "Replay") rows->back().replays = count;
    }
    return true;
}

#else  // built without libpq: the counters stay local and say so

// Empty, but it must be a complete type for the unique_ptr member to be destroyed.
struct StatsServer::Connection {};

bool StatsServer::Available() { return false; }
StatsServer::StatsServer(std::unique_ptr<Connection> connection) : conn(std::move(connection)) {}
StatsServer::~StatsServer() = default;
std::string StatsServer::Describe(const std::string&) { return "a server this build cannot reach"; }
std::unique_ptr<StatsServer> StatsServer::Connect(const std::string&, std::string* error) {
    if (error) *error = "this build of the game has no PostgreSQL support; the statistics stay on this machine";
    return nullptr;
}
bool StatsServer::Healthy() const { return false; }
StatsServer::Outcome StatsServer::SendOne(const OutboxEntry&, std::string*) { return Outcome::Failed; }
// `done` is emptied so that a caller clearing sent entries removes nothing from its outbox.
bool StatsServer::Send(const std::vector<OutboxEntry>&, std::vector<int64_t>* done, std::string* error) {
    done->clear();
    if (error) *error = "no PostgreSQL support in this build";
    return false;
}
bool StatsServer::ReadCounters(std::vector<LevelStatRow>* rows, std::string* error) {
    rows->clear();
    if (error) *error = "no PostgreSQL support in this build";
    return false;
}

#endif

}  // namespace Veldane::Core
