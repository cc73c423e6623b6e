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

}  // namespace Veldane::Core
