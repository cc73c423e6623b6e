/*
 * Recognises SQLite's corruption codes and renames a damaged database out of the way. The database
 * moves first, and its side files are touched only once that has succeeded.
 */
#include "engine/DamagedSqliteFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace Veldane::Engine {

namespace fs = std::filesystem;

bool IsSqliteCorruption(int rc) {
    // Extended result codes keep the primary code in their low byte, so the mask matches every
    // variant of the two.
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool MoveSqliteFileAside(const std::string& path, std::string* movedTo, std::string* reason) {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(target, ec)) &&
            !fs::exists(fs::symlink_status(target + "-wal", ec)))
            break;
    }
    fs::rename(path, target, ec);
    if (ec) {
        *reason = ec.message();
        return false;
    }
    // The log belongs to the damaged file; replayed onto a new one it would bring the damage back.
    if (fs::exists(fs::symlink_status(path + "-wal", ec))) fs::rename(path + "-wal", target + "-wal", ec);
    // A log that could not be renamed is deleted instead, so it does not stay beside the new
    // database.
    if (ec) fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
    *movedTo = target;
    return true;
}

}  // namespace Veldane::Engine
