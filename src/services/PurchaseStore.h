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
    std::string orderId;      // the order this product came with; empty for a store without orders
};

// How handing an order to the player's profile went.
enum class DeliveryResult { Delivered, AlreadyDelivered, Failed };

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
    // What the player is asked before a purchase goes ahead; empty when the store asks nothing.
    virtual std::string ConfirmationText() const { return {}; }
    // Hands what `product`'s order grants to the current profile: `grant` changes the profile in
    // memory, and the change is committed together with the record that this profile has had the
    // order. An order this profile already had grants nothing. Without orders, `grant` is simply
    // applied and saved.
    virtual DeliveryResult Deliver(const StoreProduct& product, const std::function<void()>& grant);

    // The profile's random id, made when the profile is created (a reset makes a new one).
    static std::string ProfileId();
    static constexpr const char* PROFILE_ID_KEY = "profile_id";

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
