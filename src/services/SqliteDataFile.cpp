/*
 * Opens a SQLite database for a data class and replaces it when it is damaged or holds someone
 * else's tables. OpenSqliteDataDir drives the work: each attempt opens the file, has SQLite check
 * it, applies the schema and tries the kind's probes. A damaged result moves the file aside and
 * earns one more attempt on a fresh file, while other failures leave the file where it is.
 */
#include "services/SqliteDataFile.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/DamagedSqliteFile.h"
#include "engine/SqliteQuery.h"
#include "logging/DebugLog.h"

namespace Veldane::Core {

namespace fs = std::filesystem;
using Engine::SqliteQuery;

// With a handle, the text and code describe the latest call on it and `rc` is ignored, so ask
// before using the handle again.
std::string SqliteErrorText(sqlite3* db, int rc) {
    return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " +
           std::to_string(db ? sqlite3_extended_errcode(db) : rc) + ")";
}

bool OpenSqliteDataFile(const std::string& path, const char* schema, sqlite3** db, std::string* reason) {
    const int rc = sqlite3_open_v2(path.c_str(), db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite usually gives a handle even when the open fails, so the caller closes *db on this
    // path too.
    if (rc != SQLITE_OK) {
        *reason = SqliteErrorText(*db, rc);
        return false;
    }
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, 2000);
    sqlite3_stmt* check = nullptr;
    // The check comes before the journal mode and schema, so a damaged file gets no schema written
    // into it. A whole file answers with the single row "ok".
    const int prepared = sqlite3_prepare_v2(*db, "PRAGMA quick_check", -1, &check, nullptr);
    const int stepped = prepared == SQLITE_OK ? sqlite3_step(check) : prepared;
    if (stepped != SQLITE_ROW) {
        *reason = SqliteErrorText(*db, stepped);
        sqlite3_finalize(check);
        return false;
    }
    // The column's text belongs to the statement, so it is copied before the finalize frees it.
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    const std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (text != "ok") {
        *reason = "damaged: " + text;
        return false;
    }
    if (sqlite3_exec(*db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(*db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        *reason = SqliteErrorText(*db, sqlite3_errcode(*db));
        return false;
    }
    return true;
}

namespace {

bool OpenAndProbe(const std::string& path, const SqliteDataFileKind& kind, sqlite3** db, std::string* reason) {
    if (!OpenSqliteDataFile(path, kind.schema, db, reason)) return false;
    // Probes are only prepared, not stepped: preparing already resolves every table and column
    // they name.
    for (const char* probe : kind.probes) {
        if (!SqliteQuery(*db, probe).Ok()) {
            *reason = std::string("damaged: its tables are not ") + kind.ownerOf;
            return false;
        }
    }
    return true;
}

}  // namespace

bool OpenSqliteDataDir(const std::string& dir, const SqliteDataFileKind& kind, std::string* path, sqlite3** db,
                       std::string* problem) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    *path = (fs::path(dir) / kind.fileName).string();
    struct stat info {};
    // lstat looks at a link itself, not its target. A path with nothing there passes, and the open
    // creates the file.
    if (::lstat(path->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        *problem = "'" + *path + "' is not a plain file (a link or a folder)";
        return false;
    }
    std::string reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (OpenAndProbe(*path, kind, db, &reason)) return true;
        // Both tests are needed: after a failed check or probe the handle may hold no corruption
        // code, and only the "damaged" prefix tells.
        const bool damaged =
            Engine::IsSqliteCorruption(sqlite3_errcode(*db)) || reason.rfind("damaged", 0) == 0;
        // Closed after the error code is read and before the file is moved, so no handle stays on
        // the moved file.
        sqlite3_close_v2(*db);
        *db = nullptr;
        std::string movedTo, moveError;
        if (!damaged || !Engine::MoveSqliteFileAside(*path, &movedTo, &moveError)) break;
        Logging::DebugLog::Error(std::string(kind.owner) + ": '" + *path + "' is damaged (" + reason +
                                 "); moved it to '" + movedTo + "' and " + kind.afresh);
    }
    *problem = "cannot open '" + *path + "' (" + reason + ")";
    return false;
}

}  // namespace Veldane::Core
