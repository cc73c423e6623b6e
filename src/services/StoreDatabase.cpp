/*
 * Keeps orders and their deliveries in two SQLite tables, with one short-lived query per call on
 * the connection that Open fills in. CreateOrder writes a row under an id from NewId, the lookups
 * read it back, and deliveries are then recorded against that id, either on this connection or on
 * one the caller passes in. A failed write is told by the return value, while a failed read gives
 * the same answer as a missing row.
 */
#include "services/StoreDatabase.h"

#include <sqlite3.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include "engine/SqliteQuery.h"
#include "logging/DebugLog.h"
#include "services/SqliteDataFile.h"

namespace Veldane::Core {

namespace {

using Engine::SqliteQuery;
using Logging::DebugLog;

// The paired primary key lets one order go to several profiles but only once to each. IF NOT
// EXISTS leaves a table that is already there as it is, so a new column here does not reach an
// existing file.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS orders ("
    " order_id TEXT PRIMARY KEY NOT NULL,"
    " product_id TEXT NOT NULL,"
    " consumable INTEGER NOT NULL,"
    " created_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS deliveries ("
    " order_id TEXT NOT NULL REFERENCES orders(order_id),"
    " profile_id TEXT NOT NULL,"
    " delivered_at INTEGER NOT NULL,"
    " PRIMARY KEY (order_id, profile_id));";

// The probes return no rows, but they fail to prepare when a table or column is missing, so they
// must name the same columns as the schema.
const SqliteDataFileKind kFile = {
    .fileName = StoreDatabase::kFileName,
    .schema = kSchema,
    .probes = {"SELECT order_id, product_id, consumable, created_at FROM orders LIMIT 0",
               "SELECT order_id, profile_id, delivered_at FROM deliveries LIMIT 0"},
    .owner = "store",
    .ownerOf = "the store's",
    .afresh = "starting with no orders",
};

}  // namespace

std::string StoreDatabase::NewId() {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may be interrupted or give fewer bytes than asked for, so each pass goes on from
    // the bytes already there.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // A partial result is not kept: all 16 bytes are drawn again from the other source.
    if (got < sizeof bytes) {
        std::random_device device;  // no getrandom: the library's own source
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first, so the byte 0xa7 becomes "a7" and 16 bytes make 32 digits.
        id += digits[b >> 4];
        id += digits[b & 15];
    }
    return id;
}

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::string& dir, std::string* problem) {
    // The constructor is private, out of reach of make_unique. `problem` must not be null, as the
    // failure path appends to it.
    std::unique_ptr<StoreDatabase> store(new StoreDatabase());
    if (OpenSqliteDataDir(dir, kFile, &store->path, &store->db, problem)) return store;
    *problem += "; the store is closed";
    return nullptr;
}

StoreDatabase::~StoreDatabase() {
    // The v2 close also accepts a connection with unfinished statements and frees it once the last
    // of them is finalized.
    if (db) sqlite3_close_v2(db);
}

std::string StoreDatabase::CreateOrder(const std::string& productId, bool consumable) {
    const std::string id = NewId();
    SqliteQuery insert(
        db, "INSERT INTO orders (order_id, product_id, consumable, created_at) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, id).Bind(2, productId).Bind(3, consumable ? 1 : 0).Bind(4, static_cast<sqlite3_int64>(std::time(nullptr)));
    // An INSERT yields no row, so SQLITE_DONE is its only success; a full disk or a repeated key
    // ends here too, and the empty id tells the caller that no order exists.
    if (!insert.Ok() || insert.Step() != SQLITE_DONE) {
        DebugLog::Error("store: cannot record an order (" + SqliteErrorText(db, insert.Code()) + ")");
        return {};
    }
    return id;
}

std::optional<StoreDatabase::Order> StoreDatabase::FindOrder(const std::string& orderId) const {
    SqliteQuery find(db, "SELECT order_id, product_id, consumable FROM orders WHERE order_id = ?1");
    find.Bind(1, orderId);
    if (!find.Ok() || find.Step() != SQLITE_ROW) return std::nullopt;
    return Order{find.Text(0), find.Text(1), find.Int(2) != 0};
}

std::optional<StoreDatabase::Order> StoreDatabase::OwnedOrder(const std::string& productId) const {
    // created_at counts whole seconds, so two orders may tie; rowid then decides, and of rows 4
    // and 5 from the same second row 4 is returned.
    SqliteQuery find(
        db,
        "SELECT order_id, product_id, consumable FROM orders WHERE product_id = ?1 AND consumable = 0 "
        "ORDER BY created_at, rowid LIMIT 1");
    find.Bind(1, productId);
    if (!find.Ok() || find.Step() != SQLITE_ROW) return std::nullopt;
    return Order{find.Text(0), find.Text(1), false};
}

bool StoreDatabase::IsDelivered(const std::string& orderId, const std::string& profileId) const {
    SqliteQuery find(db, "SELECT 1 FROM deliveries WHERE order_id = ?1 AND profile_id = ?2");
    find.Bind(1, orderId).Bind(2, profileId);
    return find.Ok() && find.Step() == SQLITE_ROW;
}

int StoreDatabase::DeliveryCount(const std::string& orderId) const {
    // COUNT(*) gives a row even when nothing matches, so the fallback 0 stands for a failed query.
    SqliteQuery count(db, "SELECT COUNT(*) FROM deliveries WHERE order_id = ?1");
    count.Bind(1, orderId);
    return count.Ok() && count.Step() == SQLITE_ROW ? static_cast<int>(count.Int(0)) : 0;
}

bool StoreDatabase::RecordDelivery(const std::string& orderId, const std::string& profileId) {
    std::string reason;
    // "main" is SQLite's own name for the file a connection was opened on.
    if (InsertDelivery(db, "main", orderId, profileId, &reason)) return true;
    DebugLog::Error("store: cannot record a delivery (" + reason + ")");
    return false;
}

bool StoreDatabase::InsertDelivery(sqlite3* connection, const char* schema, const std::string& orderId,
                                   const std::string& profileId, std::string* reason) {
    // A schema name cannot be a bound parameter, so it is joined into the text and must be a fixed
    // name from code. No transaction is opened here: inside the caller's, the row waits for that
    // commit. A second delivery of the same order to the same profile breaks the primary key and
    // returns false.
    SqliteQuery insert(connection,
                       std::string("INSERT INTO ") + schema +
                           ".deliveries (order_id, profile_id, delivered_at) VALUES (?1, ?2, ?3)");
    insert.Bind(1, orderId).Bind(2, profileId).Bind(3, static_cast<sqlite3_int64>(std::time(nullptr)));
    if (!insert.Ok() || insert.Step() != SQLITE_DONE) {
        *reason = SqliteErrorText(connection, insert.Code());
        return false;
    }
    return true;
}

}  // namespace Veldane::Core
