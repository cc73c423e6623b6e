/*
 * Drives a SettingsStore against real SQLite files and checks what a later Open of the same folder
 * reads back. The usual pattern is to prepare a ScratchDir, plant a file by hand or through the
 * store, then open, change and save inside an inner block, so the store is destroyed before the
 * file is examined. LogCapture has to start after the setup and before the Open under test,
 * because the tests count messages exactly. Two tests fork a child, one to be killed after a
 * confirmed save and one to live under a file-size limit; they report through a pipe and an exit
 * code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/ScratchDir.h"
#include "engine/SettingsStore.h"
#include "logging/DebugLog.h"

using Veldane::Engine::SettingsStore;
using Veldane::Logging::DebugLog;
using Veldane::Logging::LogLevel;
using Veldane::Testing::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Collects the debug log while a test runs.
class LogCapture {
public:
    // The sink holds `this`, so the object must stay where it is until the destructor has run.
    // Texts arrive as views and are copied into strings here; levels other than Error and Warning
    // are dropped.
    LogCapture() {
        previous = DebugLog::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    // Puts back the sink that was active before, so nested captures have to end in the reverse
    // order of their start.
    ~LogCapture() { DebugLog::SetSink(std::move(previous)); }
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    DebugLog::Sink previous;
};

// Reads in binary so that zero bytes and line ends come through unchanged. A file that cannot be
// opened gives an empty string, not a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a database file by hand, as another program or an old build might have left it.
void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // An ASSERT leaves only this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // One call runs the statements in `sql` in turn and stops at the first error. The message is
    // allocated by SQLite, so it goes back through sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Pasted into SQL text, the quote would end the literal and the rest would run as a statement. The
// key must come back as plain data.
const std::string kHostileKey = "x'); DROP TABLE settings; --";

}  // namespace

// The first block writes and destroys a store; the second one sees only what reached the file. It
// covers the edges of each type, a key that changes type, a deletion and the save made on
// destruction.
TEST(SettingsStore, ReopenKeepsTypedValuesAndDeletions) {
    ScratchDir dir;
    {
        auto store = SettingsStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Path(), dir / "settings.db");
        store->SetInt("num_coins", 1250);
        // The smallest int, written as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        store->SetInt("level_score_7", -2147483647 - 1);
        store->SetFloat("music_volume", 0.35f);
        // SQLite turns a bound NaN into NULL, so this value can be lost where ordinary floats are
        // not.
        store->SetFloat("broken", std::nanf(""));
        store->SetString("NoAds", "False");
        // The explicit length keeps the zero byte and what follows: 5 for "ahoy ", 3 for the UTF-8
        // sign, 1 for the zero and 6 for " matey" make 15.
        store->SetString("greeting", std::string("ahoy \xE2\x9A\x93\0 matey", 15));
        store->SetString(kHostileKey, "still a key");
        store->SetInt("doomed", 1);
        ASSERT_TRUE(store->Save());
        // The key is already in the file from the save above, so the next save has to remove its
        // row, not merely leave it out.
        store->DeleteKey("doomed");
        store->SetInt("NoAds", 0);  // a new type replaces the old one
        ASSERT_TRUE(store->Save());
        store->SetInt("unsaved_but_destroyed", 9);  // destroying the store saves it
    }
    auto store = SettingsStore::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("num_coins"), 1250);
    EXPECT_EQ(store->GetInt("level_score_7"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("music_volume"), 0.35f);
    // NaN compares unequal to itself, hence isnan. The default of 1.0 tells a stored NaN from a
    // missing key.
    EXPECT_TRUE(std::isnan(store->GetFloat("broken", 1.0f)));
    EXPECT_EQ(store->GetInt("NoAds", -1), 0);
    EXPECT_EQ(store->GetString("NoAds", "gone"), "gone");
    EXPECT_EQ(store->GetString("greeting"), std::string("ahoy \xE2\x9A\x93\0 matey", 15));
    EXPECT_EQ(store->GetString(kHostileKey), "still a key");
    EXPECT_FALSE(store->HasKey("doomed"));
    EXPECT_EQ(store->GetInt("unsaved_but_destroyed"), 9);
}

// Getters never convert: the string "7" is not the int 7, and an int is not widened to a float. A
// mismatch looks just like an absent key, while HasKey answers for a key of whatever type.
TEST(SettingsStore, GettersOfAnotherTypeAnswerTheirDefault) {
    auto store = SettingsStore::InMemory();
    store->SetInt("i", 3);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "7");
    EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetInt("s"), 0);
    EXPECT_EQ(store->GetString("absent"), "");
    EXPECT_EQ(store->GetFloat("absent", 4.0f), 4.0f);
    EXPECT_FALSE(store->IsPersistent());
    // Without a file there is nothing to commit, so Save reports false although the values stay
    // readable.
    EXPECT_FALSE(store->Save());
}

// The stored values include zeros (i % 4), so the checks ask HasKey; GetInt could not tell a
// deleted key from a stored 0.
TEST(SettingsStore, DeleteAllClearsTheFileAtTheNextSave) {
    ScratchDir dir;
    {
        auto store = SettingsStore::Open(dir.Path());
        for (int i = 0; i < 20; ++i) store->SetInt("level_stars_" + std::to_string(i), i % 4);
        ASSERT_TRUE(store->Save());
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("level_stars_3"));
        // Set after DeleteAll and before the save, so clearing the file must not take this value
        // with it. Deleting an already cleared key next must not upset the save either.
        store->SetInt("next_level", 2);
        store->DeleteKey("level_stars_4");
        ASSERT_TRUE(store->Save());
    }
    auto store = SettingsStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("next_level"), 2);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(store->HasKey("level_stars_" + std::to_string(i))) << i;
}

// The child saves, reports over the pipe and is then killed with SIGKILL, which runs no destructor
// or exit handler. Only what Save had already made durable can be found afterwards.
TEST(SettingsStore, WhatSaveConfirmedSurvivesKillNine) {
    ScratchDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto store = SettingsStore::Open(dir.Path());
        for (int i = 0; i < 200; ++i) store->SetInt("level_score_" + std::to_string(i), i * 100);
        store->SetFloat("volume", 0.5f);
        store->SetString("buildVersion", "0.1.0 0");
        const char ok = store->Save() ? 'y' : 'n';
        // Changed after the save, so it must be missing later; finding it would mean the child had
        // saved once more on its way out.
        store->SetInt("never_saved", 1);
        // The byte is sent only after Save has returned, so the parent cannot kill too early. The
        // endless pause then keeps the store from being destroyed, which would save it.
        if (write(pipeFds[1], &ok, 1) != 1) _exit(3);
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies before
    // replying, instead of blocking for good.
    close(pipeFds[1]);
    char reply = 0;
    ASSERT_EQ(read(pipeFds[0], &reply, 1), 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the signal ended the child. The reply is checked only after the child has been
    // killed and reaped, so a 'n' leaves no process behind.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(reply, 'y');

    auto store = SettingsStore::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(store->GetInt("level_score_" + std::to_string(i), -1), i * 100) << i;
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("buildVersion"), "0.1.0 0");
    EXPECT_FALSE(store->HasKey("never_saved"));
}

TEST(SettingsStore, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"short garbage",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << "not a database"; }},
        {"page of garbage",
         [](const std::string& p) {
             std::string bytes(4096, '\0');
             // A fixed formula gives the same junk on each run: byte 1 is 7919 >> 3 = 989, whose
             // low eight bits are 0xDD.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
             std::ofstream(p, std::ios::binary) << bytes;
         }},
        {"wrong columns",
         [](const std::string& p) {
             MakeDatabase(
                 p, "CREATE TABLE settings (key TEXT, value TEXT); INSERT INTO settings VALUES ('a', 'b');");
         }},
        {"foreign tables",
         [](const std::string& p) { MakeDatabase(p, "CREATE TABLE receipts (id INTEGER);"); }},
        {"no unique key",
         [](const std::string& p) {
             // The columns have the expected names, but nothing makes the key unique, so a second
             // row for the same key could be added instead of replacing the first.
             MakeDatabase(p, "CREATE TABLE settings (key TEXT, type INTEGER, value); INSERT INTO settings VALUES ('a', 0, 1);");
         }},
        {"damaged pages",
         [](const std::string& p) {
             {
                 // The store builds a sound file first, and the block closes it before the bytes
                 // are overwritten. The 400 values of 40 bytes take 16000 bytes, so the rows
                 // spread over several pages.
                 auto store = SettingsStore::Open(fs::path(p).parent_path().string());
                 for (int i = 0; i < 400; ++i)
                     store->SetString("key_" + std::to_string(i), std::string(40, 'v'));
             }
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Opening for both reading and writing keeps the existing contents. Page 1, with the
             // file header and the schema, stays intact, so the damage shows only once the later
             // pages are read.
             f.seekp(4096);  // pages 2 to 4: the table and its index
             const std::string junk(3 * 4096, '\xA5');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string file = dir / "settings.db";
        c.make(file);
        // Taken before Open touches the file, to prove below that the copy set aside is identical
        // byte for byte.
        const std::string original = ReadFile(file);
        LogCapture log;
        {
            auto store = SettingsStore::Open(dir.Path());
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_FALSE(store->HasKey("a"));
            EXPECT_FALSE(store->HasKey("key_1"));
            store->SetInt("num_coins", 50);
            EXPECT_TRUE(store->Save());
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(ReadFile(file + ".corrupt-1") == original);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("settings.db.corrupt-1"), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("damaged"), std::string::npos) << log.errors[0];
        // A third store on the same folder shows that the replacement file is itself sound and
        // holds the new value.
        EXPECT_EQ(SettingsStore::Open(dir.Path())->GetInt("num_coins"), 50);
    }
}

// The damage is confined to the index, so the profile must be repaired in place: one warning, no
// error and nothing moved aside.
TEST(SettingsStore, AKeyIndexThatNoLongerMatchesItsRowsIsRebuiltSoDeletionsStick) {
    ScratchDir dir;
    const std::string file = dir / "settings.db";
    {
        auto store = SettingsStore::Open(dir.Path());
        store->SetInt("num_coins", 1250);
        store->SetInt("num_stars", 14);
    }
    // Change one key in the table's page (page 2) but not in its index (page 3), as a bad disk might.
    std::string bytes = ReadFile(file);
    // The search starts at 4096 to skip page 1; a hit below 8192 lies on page 2, the table's page.
    const size_t at = bytes.find("num_coins", 4096);
    ASSERT_LT(at, 2u * 4096) << "the key is not on the table's page";
    // Offset 8 is the final 's', so the row now reads "num_coinz" while the index still says
    // "num_coins". The length is unchanged, so nothing else in the page shifts.
    bytes[at + 8] = 'z';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    LogCapture log;
    {
        auto store = SettingsStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("num_stars"), 14);  // the rest of the profile is kept
        EXPECT_EQ(store->GetInt("num_coinz"), 1250);
        // A delete that looks the key up in a stale index would miss the row, and the key would be
        // back at the next Open.
        store->DeleteKey("num_coinz");
        store->SetInt("num_stars", 15);
        EXPECT_TRUE(store->Save());
    }
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("rebuilt a damaged index"), std::string::npos) << log.warnings[0];
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    auto again = SettingsStore::Open(dir.Path());
    EXPECT_FALSE(again->HasKey("num_coinz"));
    EXPECT_EQ(again->GetInt("num_stars"), 15);
}

// Each round truncates the settings file, the second time over the healthy database left by the
// first Open, so the second copy must not overwrite the first.
TEST(SettingsStore, ASecondDamagedFileGetsTheNextNumber) {
    ScratchDir dir;
    LogCapture log;
    for (int round = 1; round <= 2; ++round) {
        std::ofstream(dir / "settings.db", std::ios::binary) << "garbage " << round;
        EXPECT_TRUE(SettingsStore::Open(dir.Path())->IsPersistent());
    }
    EXPECT_EQ(ReadFile(dir / "settings.db.corrupt-1"), "garbage 1");
    EXPECT_EQ(ReadFile(dir / "settings.db.corrupt-2"), "garbage 2");
}

TEST(SettingsStore, EntriesOfTheWrongTypeAreSkippedAndTheRestLoads) {
    ScratchDir dir;
    // Two of the six rows are good. The others hold text under an int type, a number above
    // 2147483647, a type outside 0 to 2, and a key that stays a blob because a TEXT column does
    // not convert blobs.
    MakeDatabase(
        dir / "settings.db",
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "INSERT INTO settings VALUES ('good', 0, 5), ('text_as_int', 0, 'five'), ('huge', 0, 9999999999),"
        "('odd_type', 7, 1), ('name', 2, 'Sailor'), (CAST('blob_key' AS BLOB), 0, 3);");
    LogCapture log;
    auto store = SettingsStore::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_EQ(store->GetString("name"), "Sailor");
    EXPECT_FALSE(store->HasKey("text_as_int"));
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_FALSE(store->HasKey("odd_type"));
    // A key stored as bytes could never be replaced or deleted by a save, which binds keys as text.
    EXPECT_FALSE(store->HasKey("blob_key"));
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    // The four bad rows are reported in a single warning with their count, not in one message
    // each.
    EXPECT_NE(log.warnings[0].find("ignored 4"), std::string::npos) << log.warnings[0];
    EXPECT_FALSE(fs::exists(dir / "settings.db.corrupt-1"));
}

// Open must hand back a working store even when no file can be used: it logs one error naming the
// folder, keeps values in memory and lets Save report false.
TEST(SettingsStore, UnusableFolderKeepsTheGameRunningInMemory) {
    struct Case {
        const char* name;
        std::string (*prepare)(const ScratchDir& dir);
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [](const ScratchDir& d) {
             // "blocker" is a regular file, so no folder can be created beneath it.
             d.Write("blocker", "x");
             return d / "blocker/veldane";
         }},
        {"a folder where the database should be",
         [](const ScratchDir& d) {
             // Here the folder itself is fine, but a directory occupies the database's name.
             fs::create_directories(d / "data/settings.db");
             return d / "data";
         }},
        {"a folder nobody may create",
         [](const ScratchDir&) { return std::string("/proc/veldane-settings"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::string dir = c.prepare(scratch);
        LogCapture log;
        auto store = SettingsStore::Open(dir);
        EXPECT_FALSE(store->IsPersistent());
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(dir), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find("memory only"), std::string::npos) << log.errors[0];

        store->SetInt("num_coins", 300);
        store->SetString("RatedStar", "True");
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(store->GetInt("num_coins"), 300);
        EXPECT_EQ(store->GetString("RatedStar"), "True");
        // One error came from Open and one from the first failed Save; the second Save adds none.
        EXPECT_EQ(log.errors.size(), 2u);  // one message for the failed saves, not one each
    }
}

// The limit applies to the whole process, so the test lowers it in a child. That child leaves
// through _exit, which skips ScratchDir's destructor, so removing the folder is left to the
// parent, and the exit code names the step that failed.
TEST(SettingsStore, AFailedWriteKeepsChangesAndTheNextSaveCommitsThem) {
    ScratchDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may not grow past one byte, as on a full disk; the signal would kill us instead.
        signal(SIGXFSZ, SIG_IGN);
        DebugLog::SetSink([](LogLevel, std::string_view) {});
        auto store = SettingsStore::Open(dir.Path());
        store->SetInt("num_coins", 10);
        if (!store->Save()) _exit(10);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t saved = limit.rlim_cur;
        // Only the soft limit is lowered; the hard one stays, so the process may raise it again
        // later without privileges.
        limit.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        store->SetInt("num_coins", 20);
        store->SetString("big", std::string(200000, 'b'));  // more pages than the log holds
        if (store->Save()) _exit(12);
        // A failed save must leave both changes readable, since the retry can only write what
        // memory still holds.
        if (store->GetInt("num_coins") != 20 || store->GetString("big").size() != 200000) _exit(13);
        limit.rlim_cur = saved;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store->Save()) _exit(14);
        // Closes the first store before reopening, so the values checked next come from the file.
        store.reset();
        auto reopened = SettingsStore::Open(dir.Path());
        if (reopened->GetInt("num_coins") != 20 || reopened->GetString("big").size() != 200000) _exit(15);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 first save, 11 setrlimit, 12 save did not fail, 13 memory lost, "
                                         "14 retry failed, 15 retry not durable";
}

TEST(SettingsStore, DefaultDataDirFollowsXdgThenHome) {
    // The flag tells an unset variable from an empty one, and the copy is needed because a later
    // setenv can invalidate the pointer from getenv.
    const auto saveEnv = [](const char* name) {
        const char* v = std::getenv(name);
        return std::make_pair(v != nullptr, std::string(v ? v : ""));
    };
    const auto restoreEnv = [](const char* name, const std::pair<bool, std::string>& v) {
        if (v.first)
            setenv(name, v.second.c_str(), 1);
        else
            unsetenv(name);
    };
    const auto xdg = saveEnv("XDG_DATA_HOME");
    const auto home = saveEnv("HOME");

    setenv("XDG_DATA_HOME", "/srv/data", 1);
    setenv("HOME", "/home/sailor", 1);
    EXPECT_EQ(SettingsStore::DefaultDataDir(), "/srv/data/veldane");
    // A relative path in XDG_DATA_HOME is treated as if the variable were unset, so HOME decides.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsStore::DefaultDataDir(), "/home/sailor/.local/share/veldane");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::DefaultDataDir(), "/home/sailor/.local/share/veldane");

    // The checks above use EXPECT, which carries on after a failure, so the environment is
    // restored for later tests in either case.
    restoreEnv("XDG_DATA_HOME", xdg);
    restoreEnv("HOME", home);
}

TEST(SettingsStore, OpenCreatesMissingFolders) {
    ScratchDir dir;
    const std::string nested = dir / "a/b/veldane";
    auto store = SettingsStore::Open(nested);
    EXPECT_TRUE(store->IsPersistent());
    // The file is already there after Open alone, before a value is set or a save is asked for.
    EXPECT_TRUE(fs::is_regular_file(nested + "/settings.db"));
}

// The profile is never written through a link: a dangling one would create its target outside the
// data folder, a live one would overwrite whatever it points at. The link is moved aside.
TEST(SettingsStore, ALinkInPlaceOfTheFileIsMovedAsideNeverFollowed) {
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file elsewhere");
        ScratchDir data, elsewhere;
        const std::string target = elsewhere / "victim";
        if (!dangling) std::ofstream(target, std::ios::binary) << "precious";
        // A symbolic link can be made whether or not its target exists; that is how the dangling
        // case arises.
        fs::create_symlink(target, data / "settings.db");
        LogCapture log;
        {
            auto store = SettingsStore::Open(data.Path());
            ASSERT_TRUE(store->IsPersistent());
            store->SetInt("num_coins", 70);
            EXPECT_TRUE(store->Save());
        }
        // In the dangling case the target must still not exist, because writing through the link
        // would have created it.
        EXPECT_EQ(fs::exists(target), !dangling);
        if (!dangling) {
            EXPECT_EQ(ReadFile(target), "precious");
        }
        EXPECT_TRUE(fs::is_symlink(data / "settings.db.corrupt-1"));
        // symlink_status looks at the entry itself; a check that followed links would also pass
        // for a link to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "settings.db")));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("symbolic link"), std::string::npos) << log.errors[0];
        EXPECT_EQ(SettingsStore::Open(data.Path())->GetInt("num_coins"), 70);
    }
}

// A folder reached through a link is a folder like any other (a home on another disk).
TEST(SettingsStore, AFolderReachedThroughALinkIsUsed) {
    ScratchDir scratch;
    fs::create_directories(scratch / "real");
    fs::create_directory_symlink(scratch / "real", scratch / "link");
    {
        // The last folder does not exist yet, so it has to be created on the far side of the link.
        auto store = SettingsStore::Open(scratch / "link/veldane");
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("num_coins", 5);
        EXPECT_TRUE(store->Save());
    }
    EXPECT_TRUE(fs::is_regular_file(scratch / "real/veldane/settings.db"));
    EXPECT_EQ(SettingsStore::Open(scratch / "link/veldane")->GetInt("num_coins"), 5);
}

// What is not ours in the file: a view standing in for the table makes it unusable, so it is moved
// aside and the game starts fresh and saves again; triggers, views and indexes beside a good table
// are dropped, since a save would set them off (a trigger wiping keys, a unique index on values
// deleting other keys), and the profile is kept.
TEST(SettingsStore, ViewsTriggersAndForeignIndexesNeverKeepTheProfileFromBeingSaved) {
    // Sound table and rows shared by the cases whose profile is kept; each of them appends one
    // foreign object to it.
    const std::string table =
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), "
        "value); INSERT INTO settings VALUES ('num_coins', 0, 400), ('num_stars', 0, 9), ('name', 2, 'Sailor');";
    const struct {
        const char* name;
        std::string sql;
        bool kept;  // the profile survives; else the file is moved aside
    } cases[] = {
        {"a view named settings", "CREATE TABLE old (key TEXT, type INTEGER, value); CREATE VIEW settings AS SELECT * FROM old;",
         false},
        {"a view alone", "CREATE VIEW settings AS SELECT 1 AS key, 0 AS type, 2 AS value;", false},
        {"a trigger that wipes keys",
         table + "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key <> NEW.key; END;",
         true},
        {"a trigger that refuses saves",
         table + "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;", true},
        {"a unique index on values", table + "CREATE UNIQUE INDEX by_value ON settings (value);", true},
        {"a view beside the table", table + "CREATE VIEW \"odd \"\"name\" AS SELECT * FROM settings;", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        MakeDatabase(dir / "settings.db", c.sql.c_str());
        LogCapture log;
        {
            auto store = SettingsStore::Open(dir.Path());
            ASSERT_TRUE(store->IsPersistent());
            // A file moved aside leaves an empty store, so the getter answers its default of 0.
            EXPECT_EQ(store->GetInt("num_coins"), c.kept ? 400 : 0);
            store->SetInt("num_coins", 9);  // the same value as another key, for the unique index
            store->SetInt("level_stars_1", 3);
            EXPECT_TRUE(store->Save());
        }
        EXPECT_EQ(fs::exists(dir / "settings.db.corrupt-1"), !c.kept);
        auto again = SettingsStore::Open(dir.Path());
        EXPECT_EQ(again->GetInt("num_coins"), 9);
        EXPECT_EQ(again->GetInt("level_stars_1"), 3);
        // num_stars is not touched by the session above, so a surviving 9 shows that neither the
        // wiping trigger nor the unique index acted during the save.
        EXPECT_EQ(again->GetInt("num_stars"), c.kept ? 9 : 0);
        EXPECT_EQ(again->GetString("name"), c.kept ? "Sailor" : "");
        if (c.kept) {
            ASSERT_FALSE(log.warnings.empty());
            EXPECT_NE(log.warnings[0].find("dropped what is not ours"), std::string::npos) << log.warnings[0];
        } else {
            ASSERT_EQ(log.errors.size(), 1u);
            EXPECT_NE(log.errors[0].find("damaged"), std::string::npos) << log.errors[0];
        }
    }
}
