#pragma once
#include <functional>
#include <string>
#include <utility>

namespace Veldane::Core {

// A product as the store knows it.
struct StoreProduct {
    std::string id;
    bool availableToPurchase = false;
    bool hasReceipt = false;  // the player owns it (kept for products bought once)
};

// The platform store. Purchases report back through their callbacks, on the main thread.
class PurchaseStore {
public:
    using Completed = std::function<void(const StoreProduct&)>;
    using Failed = std::function<void(const StoreProduct&, const std::string& reason)>;

    virtual ~PurchaseStore() = default;

    // Buys `productId`; a product bought once (`consumable` false) keeps its receipt.
    virtual void Purchase(const std::string& productId, bool consumable, Completed onComplete,
                          Failed onFailed) = 0;
    virtual StoreProduct Product(const std::string& productId) const = 0;

    // The store in use: the local one unless another was installed.
    static PurchaseStore& Current();
    // Installs `store` (not owned; must outlive its use), or the local one again for nullptr.
    // Returns the previous store.
    static PurchaseStore* SetCurrent(PurchaseStore* store);
};

// The store on this machine, where no real one exists. With `declineReason` set (the game's own
// store has UNAVAILABLE: nothing here can take a payment) every purchase fails with it, so nothing
// is granted that was never paid for; with it empty every purchase goes through at once, which
// tests and a payment-free build use. Receipts of products bought once are kept in the profile
// under "store_receipt_" + id, so they can be restored.
class LocalPurchaseStore final : public PurchaseStore {
public:
    static constexpr const char* UNAVAILABLE = "StoreUnavailable";

    explicit LocalPurchaseStore(std::string decline = {}) : declineReason(std::move(decline)) {}
    std::string declineReason;
    int purchaseCount = 0;

    void Purchase(const std::string& productId, bool consumable, Completed onComplete,
                  Failed onFailed) override;
    StoreProduct Product(const std::string& productId) const override;

    static std::string ReceiptKey(const std::string& productId) { return "store_receipt_" + productId; }
};

}  // namespace Veldane::Core
