#pragma once
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Veldane::Core {

// The sandbox store's own file, "store.db" in the data folder: every order taken, keyed by its
// order id, and every delivery of an order to a profile. It lives beside the profile, not in it,
// so a profile reset keeps the orders (a new profile restores what was bought once) and editing
// the profile cannot make an order deliver twice.
// SQLite in WAL mode, synchronous FULL, opened without following a symbolic link; a damaged file
// is moved aside with a message and the store starts empty. Main thread only.
class StoreDatabase {
public:
    static constexpr const char* kFileName = "store.db";

    struct Order {
        std::string id;
        std::string productId;
        bool consumable = true;
    };

    // Opens (creating when missing) the file in `dir`. Null, with `*problem` set, when no usable
    // file can be had there (the folder cannot be written, the name is a link or not a file).
    static std::unique_ptr<StoreDatabase> Open(const std::string& dir, std::string* problem);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    const std::string& Path() const { return path; }

    // Records a paid order for `productId`; its new id, or empty when it could not be written.
    std::string CreateOrder(const std::string& productId, bool consumable);
    std::optional<Order> FindOrder(const std::string& orderId) const;
    // The oldest order of a product bought once: the player owns it.
    std::optional<Order> OwnedOrder(const std::string& productId) const;
    bool IsDelivered(const std::string& orderId, const std::string& profileId) const;
    int DeliveryCount(const std::string& orderId) const;
    // Records a delivery on this file's own connection (a profile kept in memory only, or one
    // whose delivery was committed to the profile just before a crash).
    bool RecordDelivery(const std::string& orderId, const std::string& profileId);

    // The statement that records a delivery, run on another connection that has this file
    // attached as `schema`: so the grant and the record commit together.
    static bool InsertDelivery(sqlite3* connection, const char* schema, const std::string& orderId,
                               const std::string& profileId, std::string* reason);

    // A fresh random id (32 hexadecimal digits) from the system's random source.
    static std::string NewId();

private:
    StoreDatabase() = default;

    std::string path;
    sqlite3* db = nullptr;  // owned
};

}  // namespace Veldane::Core
