// Writes the seed corpus of fuzz_settings_db into the folder given: settings files the store made
// itself (empty, a played profile, one with its log not yet folded in) and the foreign or
// mistyped files it must refuse or skip.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/ProtectedSettingsStore.h"
#include "engine/SettingsStore.h"
#include "logging/DebugLog.h"

using namespace Veldane;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The protected store works on whichever store is attached, so it is detached before the caller
// destroys this one. The volume goes directly into the plain store, and the caller still has to
// save.
void PlayedProfile(Engine::SettingsStore& store) {
    Core::ProtectedSettingsStore::Attach(&store);
    Core::ProtectedSettingsStore::SetInt("num_coins", 1250);
    Core::ProtectedSettingsStore::SetInt("num_stars", 14);
    Core::ProtectedSettingsStore::SetInt("next_level", 6);
    Core::ProtectedSettingsStore::SetInt("level_stars_3", 2);
    Core::ProtectedSettingsStore::SetString("NoAds", "False");
    Core::ProtectedSettingsStore::SetString("buildVersion", "0.1.00");
    store.SetFloat("volume", 0.75f);
    Core::ProtectedSettingsStore::Attach(nullptr);
}

// The close is outside the condition because sqlite3_open can hand back a handle even when it
// fails; closing null does nothing.
void RawDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_settings_seeds OUT_DIR\n");
        return 2;
    }
    Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Error);
    const fs::path out = argv[1];
    const fs::path work = out / "work";
    fs::create_directories(work);
    const fs::path db = work / Engine::SettingsStore::kFileName;

    // Opened and dropped at once, so the file holds only what opening creates.
    Engine::SettingsStore::Open(work.string()).reset();
    Write(out / "empty.db", ReadAll(db));

    {
        // The inner block closes the store before the file is copied; SQLite folds its log into
        // the main file when the last connection closes.
        auto store = Engine::SettingsStore::Open(work.string());
        PlayedProfile(*store);
        store->Save();
    }
    Write(out / "profile.db", ReadAll(db));

    {
        // Saved but still open: the last commit sits in the log beside the file.
        auto store = Engine::SettingsStore::Open(work.string());
        // Builds on the played profile still in the work folder: the coins go from 1250 to 900 and
        // the volume disappears.
        store->SetInt("num_coins", 900);
        store->DeleteKey("volume");
        store->Save();
        // Copied while the store is open, since closing it would fold in the log. One seed carries
        // both files, with the marker line between them.
        Write(out / "profile-with-log.db",
              ReadAll(db) + "\nVELDANE-WAL\n" + ReadAll(fs::path(db.string() + "-wal")));
    }

    // Starts from an empty folder, so the foreign database has no settings table left over from
    // the profile.
    fs::remove_all(work);
    fs::create_directories(work);
    RawDatabase(db, "CREATE TABLE scores (level INTEGER, best INTEGER); INSERT INTO scores VALUES (1, 300);");
    Write(out / "foreign-table.db", ReadAll(db));

    fs::remove_all(work);
    fs::create_directories(work);
    // Every row satisfies the type check, and the value column has no declared type, so SQLite
    // keeps each value as given. That lets text sit under type 0, a number under type 2 and NULL
    // under type 1, while 9000000000 is too big for 32 bits. The rows 'ok' and 'text' are ordinary
    // neighbours.
    RawDatabase(
        db,
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1, "
        "2)), value);"
        "INSERT INTO settings VALUES ('num_coins', 0, 'many'), ('num_stars', 2, 5), ('big', 0, 9000000000),"
        "('ok', 0, 12), ('text', 2, 'hello'), ('nan', 1, NULL);");
    Write(out / "mistyped-rows.db", ReadAll(db));

    // Leaves only the finished seeds in the output folder, without the scratch database.
    fs::remove_all(work);
    return 0;
}
