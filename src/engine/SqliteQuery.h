#pragma once
#include <sqlite3.h>

#include <concepts>
#include <string>

namespace Veldane::Engine {

// A prepared statement that finalises itself. Binds and reads by index; a statement that did not
// prepare steps to SQLITE_ERROR, so a caller that forgets Ok() still sees a failure.
class SqliteQuery {
public:
    SqliteQuery(sqlite3* db, const char* sql);
    SqliteQuery(sqlite3* db, const std::string& sql) : SqliteQuery(db, sql.c_str()) {}
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    bool Ok() const { return prepareCode == SQLITE_OK; }
    int PrepareCode() const { return prepareCode; }
    // The statement itself, for the calls this class does not wrap.
    sqlite3_stmt* Get() const { return stmt; }
    SqliteQuery& Bind(int index, const std::string& text);
    SqliteQuery& Bind(int index, double value);
    // Every integer type binds as a 64-bit integer, never as a double.
    template <std::integral T>
    SqliteQuery& Bind(int index, T value) {
        return BindInt(index, static_cast<sqlite3_int64>(value));
    }
    int Step();
    std::string Text(int column) const;
    sqlite3_int64 Int(int column) const { return sqlite3_column_int64(stmt, column); }
    double Real(int column) const { return sqlite3_column_double(stmt, column); }
    // The last step's result.
    int Code() const { return rc; }

private:
    SqliteQuery& BindInt(int index, sqlite3_int64 value);

    sqlite3_stmt* stmt = nullptr;
    int prepareCode = SQLITE_OK;
    int rc = SQLITE_OK;
};

}  // namespace Veldane::Engine
