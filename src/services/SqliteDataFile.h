#pragma once
#include <sqlite3.h>

#include <string>

namespace Veldane::Core {

// The opening every data-dir database shares: the file opened without following a link, checked
// whole, in WAL mode with synchronous FULL, and `schema` created. False with `reason` (starting
// "damaged: " when the file is not whole); `db` is set whenever SQLite gave a handle.
bool OpenSqliteDataFile(const std::string& path, const char* schema, sqlite3** db, std::string* reason);

// SQLite's message for a failed call, with its extended code.
std::string SqliteErrorText(sqlite3* db, int rc);

// Whether a result code says the file is not a database or is damaged (not merely busy or unreadable).
bool IsSqliteCorruption(int rc);

// Moves a damaged file aside to the first free "<path>.corrupt-N", its log with it, so a fresh file
// can start in its place and nothing of the old one is lost. False when the file cannot be moved.
bool MoveSqliteFileAside(const std::string& path, std::string* movedTo);

}  // namespace Veldane::Core
