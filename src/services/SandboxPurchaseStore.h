#pragma once
#include <memory>
#include <string>

#include "services/PurchaseStore.h"
#include "services/StoreDatabase.h"

namespace Veldane::Core {

// A store that takes no money: the player confirms, the order is written to store.db and
// completes at once. Each order reaches a profile at most once, whatever the profile file says:
// the grant and the record of its delivery are committed together (see Deliver).
class SandboxPurchaseStore final : public PurchaseStore {
public:
    static constexpr const char* CONFIRMATION =
        "This is the sandbox store: no money is taken. Buy it?";

    explicit SandboxPurchaseStore(std::unique_ptr<StoreDatabase> database);

    void Purchase(const std::string& productId, bool consumable, Completed onComplete,
                  Failed onFailed) override;
    StoreProduct Product(const std::string& productId) const override;
    std::string ConfirmationText() const override { return CONFIRMATION; }
    DeliveryResult Deliver(const StoreProduct& product, const std::function<void()>& grant) override;

    StoreDatabase& database() { return *db; }
    int purchaseCount = 0;

    // The profile's marker of an order it was given, kept beside the grant in the same file: the
    // two files commit one after the other, and should the game stop between them the marker
    // still tells that this profile has had the order.
    static std::string DeliveredKey(const std::string& orderId) { return "store_delivered_" + orderId; }

private:
    std::unique_ptr<StoreDatabase> db;
};

}  // namespace Veldane::Core
