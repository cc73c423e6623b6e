#pragma once
#include <sqlite3.h>

#include <concepts>
#include <string>

namespace Veldane::Core {

// A prepared statement that finalises itself. Binds and reads by index; a statement that did not
// prepare steps to SQLITE_ERROR, so a caller that forgets Ok() still sees a failure.
class SqliteQuery {
public:
    SqliteQuery(sqlite3* db, const std::string& sql);
    ~SqliteQuery();
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    bool Ok() const { return prepared; }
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
    bool prepared = false;
    int rc = SQLITE_OK;
};

}  // namespace Veldane::Core
