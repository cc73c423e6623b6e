/*
 * Wraps one prepared statement from prepare through bind and step to finalize.
 */
#include "engine/SqliteQuery.h"

namespace Veldane::Engine {

SqliteQuery::SqliteQuery(sqlite3* db, const char* sql) {
    prepareCode = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
}

SqliteQuery::~SqliteQuery() {
    sqlite3_finalize(stmt);
}

SqliteQuery& SqliteQuery::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT has SQLite copy the text at once, so the caller's string may go before Step
    // runs.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteQuery& SqliteQuery::Bind(int index, double value) {
    sqlite3_bind_double(stmt, index, value);
    return *this;
}

SqliteQuery& SqliteQuery::BindInt(int index, sqlite3_int64 value) {
    sqlite3_bind_int64(stmt, index, value);
    return *this;
}

int SqliteQuery::Step() {
    return rc = Ok() ? sqlite3_step(stmt) : SQLITE_ERROR;
}

std::string SqliteQuery::Text(int column) const {
    // Fetch the text before its byte count, since fetching may convert the value. The count keeps
    // embedded zero bytes; NULL reads as an empty string.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace Veldane::Engine
