#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

namespace Veldane::Core {

// The opening every data-dir database shares: the file opened without following a link, checked
// whole, in WAL mode with synchronous FULL, and `schema` created. False with `reason` (starting
// "damaged: " when the file is not whole); `db` is set whenever SQLite gave a handle.
bool OpenSqliteDataFile(const std::string& path, const char* schema, sqlite3** db, std::string* reason);

// SQLite's message for a failed call, with its extended code.
std::string SqliteErrorText(sqlite3* db, int rc);

// One data class's file in the data folder.
struct SqliteDataFileKind {
    const char* fileName;  // "store.db"
    const char* schema;
    // A query per table naming every column the class reads: a file with our table names but other
    // columns is not ours.
    std::vector<const char*> probes;
    const char* owner;    // starts the log lines: "store: ..."
    const char* ownerOf;  // whose tables a foreign file lacks: "the store's"
    const char* afresh;   // what the log says follows a damaged file: "starting with no orders"
};

// Opens the kind's file in `dir`, making the folder: a link or folder in the file's place is
// refused, and a damaged or foreign file is moved aside (and logged) for a fresh one. False with
// `problem` set and *db closed.
bool OpenSqliteDataDir(const std::string& dir, const SqliteDataFileKind& kind, std::string* path, sqlite3** db,
                       std::string* problem);

}  // namespace Veldane::Core
