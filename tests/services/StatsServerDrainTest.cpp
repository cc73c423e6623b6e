#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/ScratchDir.h"
#include "services/LevelStatsStore.h"
#include "services/PostgresServer.h"
#include "services/ServicesSettings.h"
#include "services/StatsServer.h"
#include "services/StatsServerDrain.h"
#include "sim/StatsCommand.h"

using namespace Veldane;
using Core::LevelStatsStore;
using Core::StatsServer;
using Core::StatsServerDrain;
using Testing::PostgresServer;
using Testing::ScratchDir;

namespace {

// A server with the game's schema applied, or a skip saying why there is none.
#define START_STATISTICS_SERVER(server)                                          \
    PostgresServer server;                                                       \
    if (!server.Running()) GTEST_SKIP() << "no statistics server: " << server.Why(); \
    {                                                                            \
        std::string applyOutput;                                                 \
        ASSERT_TRUE(server.ApplySchema(&applyOutput)) << applyOutput;            \
    }

// What the server holds for one counter, read as its administrator.
long long ServerCount(const PostgresServer& server, int level, const char* kind) {
    std::string out;
    const std::string sql = "SELECT coalesce((SELECT count FROM veldane_stats.counters WHERE level = " +
                            std::to_string(level) + " AND kind = '" + kind + "'), 0)";
    if (server.Psql("veldane_admin", sql, &out) != 0) return -1;
    return std::atoll(out.c_str());
}

long long AppliedIds(const PostgresServer& server) {
    std::string out;
    if (server.Psql("veldane_admin", "SELECT count(*) FROM veldane_stats.applied", &out) != 0) return -1;
    return std::atoll(out.c_str());
}

StatsServerDrain::Options DrainOptions(const std::string& statsFile, const std::string& conninfo) {
    StatsServerDrain::Options o;
    o.statsFile = statsFile;
    o.conninfo = conninfo;
    o.firstRetrySeconds = 0.05;  // a test's outage is short
    o.lastRetrySeconds = 0.4;
    return o;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

TEST(StatsServerDrain, EightPlayersCountingAtOnceAddUpExactlyOnTheServer) {
    START_STATISTICS_SERVER(server);
    // The first win ever counted makes the counter, at 1.
    {
        ScratchDir dir;
        auto store = LevelStatsStore::Open(dir.Path());
        StatsServerDrain drain(DrainOptions(store->Path(), server.Conninfo("veldane_game")));
        ASSERT_TRUE(store->Increment(2, "Clear"));
        drain.OnIncrementQueued();
        ASSERT_TRUE(drain.WaitUntilDrained(30)) << drain.status().lastError;
        EXPECT_EQ(ServerCount(server, 2, "Clear"), 1);
    }

    constexpr int kPlayers = 8, kIncrements = 500;
    std::vector<std::unique_ptr<ScratchDir>> dirs;
    for (int p = 0; p < kPlayers; ++p) dirs.push_back(std::make_unique<ScratchDir>());
    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int p = 0; p < kPlayers; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = LevelStatsStore::Open(dirs[static_cast<size_t>(p)]->Path());
            int status = 0;
            {
                StatsServerDrain drain(DrainOptions(store->Path(), server.Conninfo("veldane_game")));
                for (int i = 0; i < kIncrements; ++i) {
                    if (!store->Increment(1, i % 5 == 0 ? "Fail" : "Clear")) status = 3;
                    drain.OnIncrementQueued();
                }
                if (!drain.WaitUntilDrained(120)) status = 4;
            }
            _exit(status);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a player's drain failed: " << status;
    }
    const double seconds = Seconds(started);
    EXPECT_EQ(ServerCount(server, 1, "Clear"), kPlayers * kIncrements * 4 / 5);
    EXPECT_EQ(ServerCount(server, 1, "Fail"), kPlayers * kIncrements / 5);
    EXPECT_EQ(AppliedIds(server), kPlayers * kIncrements + 1);
    for (const auto& dir : dirs) EXPECT_EQ(LevelStatsStore::Open(dir->Path())->OutboxSize(), 0);
    RecordProperty("increments_per_second", static_cast<int>(kPlayers * kIncrements / seconds));
    std::printf("%d increments from %d players counted and sent in %.2f s (%.0f per second)\n",
                kPlayers * kIncrements, kPlayers, seconds, kPlayers * kIncrements / seconds);

    // What the server holds, as `veldane stats --server` shows it to a reading role, and the
    // game's own role being turned away from reading.
    ASSERT_EQ(setenv("VELDANE_STATS_READ_URL", server.Conninfo("veldane_stats_reader").c_str(), 1), 0);
    std::ostringstream out, err;
    EXPECT_EQ(Game::Common::RunStatsCommand({"--server", "--json"}, out, err), 0) << err.str();
    const auto shown = nlohmann::json::parse(out.str());
    ASSERT_EQ(shown["levels"].size(), 2u) << out.str();
    EXPECT_EQ(shown["levels"][0]["level"], 1);
    EXPECT_EQ(shown["levels"][0]["clears"], kPlayers * kIncrements * 4 / 5);
    EXPECT_EQ(shown["levels"][0]["fails"], kPlayers * kIncrements / 5);
    EXPECT_NEAR(shown["levels"][0]["clearRate"].get<double>(), 0.8, 1e-4);
    ASSERT_EQ(setenv("VELDANE_STATS_READ_URL", server.Conninfo("veldane_game").c_str(), 1), 0);
    std::ostringstream refusedOut, refusedErr;
    EXPECT_EQ(Game::Common::RunStatsCommand({"--server"}, refusedOut, refusedErr), 1);
    EXPECT_NE(refusedErr.str().find("may not read the counters"), std::string::npos) << refusedErr.str();
    unsetenv("VELDANE_STATS_READ_URL");
}

TEST(StatsServerDrain, WithTheServerDownTheOutboxKeepsEverythingAndDrainsWhenItIsBack) {
    START_STATISTICS_SERVER(server);
    ASSERT_TRUE(server.Stop());
    ScratchDir dir;
    auto store = LevelStatsStore::Open(dir.Path());
    StatsServerDrain drain(DrainOptions(store->Path(), server.Conninfo("veldane_game")));
    const char* kinds[] = {"Clear", "Fail", "Replay"};
    constexpr int kIncrements = 500;
    for (int i = 0; i < kIncrements; ++i) {
        ASSERT_TRUE(store->Increment(1 + i % 10, kinds[i % 3]));
        drain.OnIncrementQueued();
    }
    EXPECT_FALSE(drain.WaitUntilDrained(1.0)) << "nothing can be sent while the server is down";
    EXPECT_FALSE(drain.status().reachable);
    EXPECT_EQ(drain.status().lastError.find("password"), std::string::npos);
    EXPECT_EQ(store->OutboxSize(), kIncrements) << "the outbox keeps every increment";

    ASSERT_TRUE(server.Start());
    const auto back = std::chrono::steady_clock::now();
    ASSERT_TRUE(drain.WaitUntilDrained(30)) << drain.status().lastError;
    const double seconds = Seconds(back);
    std::printf("the outbox of %d increments drained %.2f s after the server came back\n", kIncrements, seconds);
    EXPECT_EQ(store->OutboxSize(), 0);
    EXPECT_EQ(drain.status().sent, static_cast<uint64_t>(kIncrements));
    for (int level = 1; level <= 10; ++level)
        for (int k = 0; k < 3; ++k) {
            long long expected = 0;
            for (int i = 0; i < kIncrements; ++i) expected += (1 + i % 10 == level && i % 3 == k);
            EXPECT_EQ(ServerCount(server, level, kinds[k]), expected) << level << " " << kinds[k];
        }
}

// A player's drain is killed at random moments while it sends, fifty times over; whatever was
// committed on the server before a kill is skipped when the next run sends it again.
TEST(StatsServerDrain, KilledWhileDrainingFiftyTimesCountsEveryIncrementExactlyOnce) {
    START_STATISTICS_SERVER(server);
    ScratchDir dir;
    constexpr int kIncrements = 3000;
    {
        auto store = LevelStatsStore::Open(dir.Path());
        for (int i = 0; i < kIncrements; ++i) ASSERT_TRUE(store->Increment(1 + i % 7, "Clear"));
    }
    const std::string file = dir / "stats.db";
    Engine::Random random(50);
    int killedMidway = 0;
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StatsServerDrain::Options o = DrainOptions(file, server.Conninfo("veldane_game"));
            o.batchSize = 10;  // many commits, so a kill lands between the server's and ours
            StatsServerDrain drain(o);
            drain.WaitUntilDrained(120);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(1000, 40000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int64_t left = LevelStatsStore::Open(dir.Path())->OutboxSize();
        killedMidway += WIFSIGNALED(status) && left > 0;
    }
    EXPECT_GT(killedMidway, 10) << "most kills should find the drain at work";
    {
        auto store = LevelStatsStore::Open(dir.Path());
        StatsServerDrain drain(DrainOptions(file, server.Conninfo("veldane_game")));
        ASSERT_TRUE(drain.WaitUntilDrained(60)) << drain.status().lastError;
    }
    long long total = 0;
    for (int level = 1; level <= 7; ++level) {
        const long long expected = kIncrements / 7 + (level <= kIncrements % 7 ? 1 : 0);
        EXPECT_EQ(ServerCount(server, level, "Clear"), expected) << "level " << level;
        total += ServerCount(server, level, "Clear");
    }
    EXPECT_EQ(total, kIncrements);
    EXPECT_EQ(AppliedIds(server), kIncrements);
}

TEST(StatsServerRoles, TheGamesRoleMayOnlyCountAndTheReaderMayOnlyRead) {
    START_STATISTICS_SERVER(server);
    struct Case {
        const char* role;
        const char* sql;
        bool allowed;
    };
    const Case cases[] = {
        {"veldane_game", "SELECT veldane_stats.increment('0123456789abcdef0123456789abcdef', 3, 'Clear')", true},
        {"veldane_game", "SELECT count FROM veldane_stats.counters", false},
        {"veldane_game", "UPDATE veldane_stats.counters SET count = count + 100", false},
        {"veldane_game", "INSERT INTO veldane_stats.counters VALUES (4, 'Clear', 1000)", false},
        {"veldane_game", "DELETE FROM veldane_stats.applied", false},
        {"veldane_game", "SELECT id FROM veldane_stats.applied", false},
        {"veldane_game", "CREATE TABLE public.loot (x int)", false},
        {"veldane_game", "CREATE TEMP TABLE loot (x int)", false},
        {"veldane_game", "CREATE FUNCTION veldane_stats.mine() RETURNS int LANGUAGE sql AS 'SELECT 1'", false},
        // A crafted value is data, never SQL: refused by the table's checks.
        {"veldane_game", "SELECT veldane_stats.increment('fedcba9876543210fedcba9876543210', 3, 'Clear''); DROP TABLE x; --')",
         false},
        {"veldane_game", "SELECT veldane_stats.increment('not-an-id', 3, 'Clear')", false},
        {"veldane_stats_reader", "SELECT count FROM veldane_stats.counters", true},
        {"veldane_stats_reader", "SELECT veldane_stats.increment('00000000000000000000000000000001', 3, 'Clear')",
         false},
        {"veldane_stats_reader", "UPDATE veldane_stats.counters SET count = 0", false},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(server.Psql(c.role, c.sql, &out) == 0, c.allowed) << c.role << ": " << c.sql << "\n" << out;
    }
    EXPECT_EQ(ServerCount(server, 3, "Clear"), 1) << "only the one proper increment counted";
    std::string out;
    EXPECT_EQ(server.Psql("veldane_game", "SELECT veldane_stats.increment('0123456789abcdef0123456789abcdef', 3, 'Clear')", &out), 0);
    EXPECT_EQ(out, "f\n") << "the same id twice counts once";
    EXPECT_EQ(ServerCount(server, 3, "Clear"), 1);
    // Applying the schema again changes nothing.
    ASSERT_TRUE(server.ApplySchema(&out)) << out;
    EXPECT_EQ(ServerCount(server, 3, "Clear"), 1);
}

TEST(StatsServerAddress, MessagesNameTheHostAndDatabaseButNeverTheConnectionString) {
    if (!StatsServer::Available()) GTEST_SKIP() << "this build has no PostgreSQL support";
    struct Case {
        const char* conninfo;
        const char* described;
    };
    const Case cases[] = {
        {"postgresql://veldane_game:s3cret@127.0.0.1:1/veldane", "host 127.0.0.1, database veldane"},
        {"host=/run/stats port=5999 dbname=counts user=veldane_game password=s3cret",
         "host /run/stats, database counts"},
        {"host=/nonexistent-stats password=s3cret", "host /nonexistent-stats, database (default)"},
        {"this is not = a connection 's3cret", "an unreadable server address"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatsServer::Describe(c.conninfo), c.described);
        std::string error;
        EXPECT_EQ(StatsServer::Connect(c.conninfo, &error), nullptr);
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
}

TEST(StatsServerAddress, TheServerComesFromTheEnvironmentElseFromTheServicesSettings) {
    ScratchDir config;
    config.Write("veldane/services.json", R"({"stats_url": "host=/run/stats dbname=counts user=veldane_game"})");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const char* oldUrl = std::getenv("VELDANE_STATS_URL");
    const std::string savedUrl = oldUrl ? oldUrl : "";
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1), 0);
    unsetenv("VELDANE_STATS_URL");
    EXPECT_EQ(Core::ConfiguredStatsServer(), "host=/run/stats dbname=counts user=veldane_game");
    ASSERT_EQ(setenv("VELDANE_STATS_URL", "host=/elsewhere dbname=other", 1), 0);
    EXPECT_EQ(Core::ConfiguredStatsServer(), "host=/elsewhere dbname=other") << "the environment wins for a run";
    unsetenv("VELDANE_STATS_URL");

    std::vector<std::string> problems;
    Core::ServicesSettings::Parse(R"({"stats_url": 42})", "services.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "services.json: stats_url: expected a string, ignored");

    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (oldUrl) setenv("VELDANE_STATS_URL", savedUrl.c_str(), 1);
}
