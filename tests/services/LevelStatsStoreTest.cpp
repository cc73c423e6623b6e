/*
 * Checks the store that counts wins, fails and replays per level and queues an outbox entry for
 * each count, to be sent later. One increment changes both the counter and the outbox, and the
 * cases follow the pair through a reopen, a full outbox, an unusable file, a link and a killed
 * process. Sending or dropping entries shortens the outbox only, while the counters go on. The
 * last case goes through FirebaseManager, which passes game events to whichever store is installed
 * and tells a listener about each queued entry.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <sqlite3.h>

#include "engine/Random.h"
#include "engine/ScratchDir.h"
#include "services/FirebaseManager.h"
#include "services/LevelStatsStore.h"

using Veldane::Core::FirebaseManager;
using Veldane::Core::LevelStatsStore;
using Veldane::Testing::ScratchDir;
namespace fs = std::filesystem;

// Four increments are accepted and two refused, and the refused ones leave neither a row nor an
// entry. Levels come back by number, 3 before 12, while the outbox keeps the order of counting, so
// its first entry is for level 12.
TEST(LevelStatsStore, CountsEachKindAndQueuesEveryIncrementWithItsOwnId) {
    ScratchDir dir;
    {
        auto store = LevelStatsStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Count(12, "Clear"), 0u);
        ASSERT_TRUE(store->Increment(12, "Clear"));
        EXPECT_EQ(store->Count(12, "Clear"), 1u) << "a level never counted gets 1 on its first win";
        ASSERT_TRUE(store->Increment(12, "Clear"));
        ASSERT_TRUE(store->Increment(12, "Fail"));
        ASSERT_TRUE(store->Increment(3, "Replay"));
        EXPECT_FALSE(store->Increment(3, "Jackpot")) << "only the three counters exist";
        EXPECT_FALSE(store->Increment(0, "Clear")) << "levels are numbered from 1";
    }
    // All of it survives a reopen, beside the profile but in a file of its own.
    auto store = LevelStatsStore::Open(dir.Path());
    EXPECT_TRUE(fs::exists(dir / "stats.db"));
    EXPECT_FALSE(fs::exists(dir / "settings.db"));
    const auto rows = store->Levels();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 3);
    EXPECT_EQ(rows[0].replays, 1u);
    EXPECT_EQ(rows[1].level, 12);
    EXPECT_EQ(rows[1].clears, 2u);
    EXPECT_EQ(rows[1].fails, 1u);
    EXPECT_EQ(rows[1].replays, 0u);

    const auto pending = store->PendingOutbox(100);
    ASSERT_EQ(pending.size(), 4u);
    std::set<std::string> ids;
    for (const auto& e : pending) {
        EXPECT_EQ(e.id.size(), 32u);
        // A set drops duplicates, so four ids left in it means that no two entries share one.
        ids.insert(e.id);
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(pending[0].level, 12);
    EXPECT_EQ(pending[0].kind, "Clear");
    EXPECT_EQ(pending[3].kind, "Replay");
    // Entries are removed by their sequence number, not by their id; taking two of the four leaves
    // two.
    ASSERT_TRUE(store->RemoveFromOutbox({pending[0].seq, pending[1].seq}));
    EXPECT_EQ(store->OutboxSize(), 2);
    EXPECT_EQ(store->Count(12, "Clear"), 2u) << "sending leaves the local counters alone";
}

// With room for 5, eight increments push out levels 1 to 3 and leave 4 to 8. The counters of the
// dropped levels still read 1, so the limit costs only what would have been sent.
TEST(LevelStatsStore, AFullOutboxDropsItsOldestEntriesAndSaysHowMany) {
    ScratchDir dir;
    auto store = LevelStatsStore::Open(dir.Path(), 5);
    for (int level = 1; level <= 8; ++level) ASSERT_TRUE(store->Increment(level, "Fail"));
    EXPECT_EQ(store->OutboxSize(), 5);
    EXPECT_EQ(store->DroppedFromOutbox(), 3u);
    const auto pending = store->PendingOutbox(10);
    ASSERT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending.front().level, 4) << "the oldest went first";
    EXPECT_EQ(pending.back().level, 8);
    for (int level = 1; level <= 8; ++level) EXPECT_EQ(store->Count(level, "Fail"), 1u) << level;
}

// Each way of spoiling a file that held one counted win.
void Garbage(const std::string& file) { std::ofstream(file, std::ios::binary) << std::string(8192, 'x'); }
// The first 100 bytes, SQLite's header, survive the cut, so the file still begins like a proper
// database.
void Truncated(const std::string& file) { fs::resize_file(file, 1000); }  // pages promised, not there
// Leaves the store's own tables as they are; the extra one is all that marks the file as foreign.
void ForeignTable(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE wallet (coins INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(LevelStatsStore, ADamagedOrForeignFileIsMovedAsideAndCountingStartsAfresh) {
    const std::pair<const char*, void (*)(const std::string&)> cases[] = {
        {"not a database", Garbage}, {"truncated", Truncated}, {"someone else's table", ForeignTable}};
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        const std::string file = dir / "stats.db";
        // The temporary store is gone at the end of this statement, so the file is closed before
        // it is spoiled.
        ASSERT_TRUE(LevelStatsStore::Open(dir.Path())->Increment(1, "Clear"));
        spoil(file);
        auto store = LevelStatsStore::Open(dir.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(fs::exists(file + ".corrupt-1")) << "the damaged file is kept for a look";
        EXPECT_EQ(store->Count(1, "Clear"), 0u);
        ASSERT_TRUE(store->Increment(1, "Clear"));
        // Read through a second connection while the first is still open, so the new count has
        // really reached the file.
        EXPECT_EQ(LevelStatsStore::Open(dir.Path())->Count(1, "Clear"), 1u);
    }
}

// Open still returns a usable store here, only one that lives in memory and says so through
// IsPersistent. The text behind the link must stay as it was.
TEST(LevelStatsStore, ALinkInThePlaceOfTheFileIsNotWrittenThrough) {
    ScratchDir dir;
    ScratchDir elsewhere;
    const std::string target = elsewhere / "victim.db";
    std::ofstream(target) << "precious";
    fs::create_symlink(target, dir / "stats.db");
    auto store = LevelStatsStore::Open(dir.Path());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->Increment(1, "Clear")) << "the run still counts, in memory";
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "precious");
}

// The child counts wins as fast as it can; killed at a random moment, every reopen must find the
// counter and the outbox agreeing: each increment is in both or in neither.
TEST(LevelStatsStore, AKillNeverSeparatesTheCounterFromItsOutboxEntry) {
    ScratchDir dir;
    // A fixed seed gives the same waits in every run, though the point the child has reached when
    // it is killed still varies.
    Veldane::Engine::Random random(17);
    uint64_t lastCount = 0;
    // Every round uses the same directory, so each child carries on from the file its killed
    // predecessor left and the count keeps growing.
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Opened after the fork, because an SQLite connection must not be carried into a child
            // process. The child never returns to the test framework: it counts until killed, or
            // leaves through _exit, which skips the parent's cleanup.
            auto store = LevelStatsStore::Open(dir.Path());
            for (;;)
                if (!store->Increment(7, "Clear")) _exit(3);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random.Range(0, 20000)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the file is
        // opened again.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the counting child stopped with " << WEXITSTATUS(status);
        auto store = LevelStatsStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        // Needed for the next check to mean anything: a file moved aside would start over with 0
        // counted and 0 queued, which also agree.
        ASSERT_FALSE(fs::exists(dir / "stats.db.corrupt-1")) << "round " << round;
        const uint64_t count = store->Count(7, "Clear");
        // Nothing is sent here, so one entry per count holds as long as the outbox has not begun
        // to drop its oldest.
        EXPECT_EQ(static_cast<uint64_t>(store->OutboxSize()), count) << "round " << round;
        EXPECT_GE(count, lastCount);
        lastCount = count;
    }
    // If each child were killed before its first count, 0 would equal 0 in every round; this rules
    // that out.
    EXPECT_GT(lastCount, 0u);
}

TEST(FirebaseManager, CountsIntoTheInstalledStoreAndTellsTheDrain) {
    struct Listener : Veldane::Core::StatsOutboxListener {
        int told = 0;
        void OnIncrementQueued() override { ++told; }
    } listener;
    auto store = LevelStatsStore::InMemory();
    // The store and listener are installed as plain pointers to objects local to this case, so
    // both earlier ones are put back before it ends.
    LevelStatsStore* previous = FirebaseManager::SetStore(store.get());
    auto* previousListener = FirebaseManager::SetListener(&listener);
    FirebaseManager& stats = FirebaseManager::Instance();
    stats.UpdateLevelClear(12, -3, -50);  // moves and score are not part of the record
    stats.UpdateLevelFail(12);
    stats.UpdateLevelReplay(12);
    stats.UpdateLevelReplay(-1);  // no such level: nothing counted, nothing queued
    EXPECT_EQ(store->Count(12, FirebaseManager::levelClear), 1u);
    EXPECT_EQ(store->Count(12, FirebaseManager::levelFail), 1u);
    EXPECT_EQ(store->Count(12, FirebaseManager::levelReplay), 1u);
    // One call for each accepted count; the replay of level -1 told the listener nothing.
    EXPECT_EQ(listener.told, 3);
    EXPECT_EQ(FirebaseManager::NodePath(12, FirebaseManager::levelClear), "fire/12/Clear");
    FirebaseManager::SetListener(previousListener);
    FirebaseManager::SetStore(previous);
}
