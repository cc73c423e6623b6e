#include "services/PurchaseStore.h"

#include "core/ProtectedSettingsStore.h"
#include "services/StoreDatabase.h"

namespace Veldane::Core {

namespace {
LocalPurchaseStore& LocalStore() {
    // No payment can be taken on this machine: purchases fail honestly rather than hand out coins.
    static LocalPurchaseStore store(LocalPurchaseStore::UNAVAILABLE);
    return store;
}
PurchaseStore* installed = nullptr;
}  // namespace

PurchaseStore& PurchaseStore::Current() {
    return installed ? *installed : LocalStore();
}

PurchaseStore* PurchaseStore::SetCurrent(PurchaseStore* store) {
    PurchaseStore* previous = installed;
    installed = store;
    return previous;
}

DeliveryResult PurchaseStore::Deliver(const StoreProduct& /*product*/, const std::function<void()>& grant) {
    {
        ProtectedSettingsStore::SaveHold hold;
        if (grant) grant();
    }
    ProtectedSettingsStore::Save();
    return DeliveryResult::Delivered;
}

std::string PurchaseStore::ProfileId() {
    std::string id = ProtectedSettingsStore::GetString(PROFILE_ID_KEY);
    if (id.size() == 32) return id;
    // A missing or tampered id makes a new profile as far as the store is concerned: it can only
    // be given what it restores, never an order twice under the same id.
    id = StoreDatabase::NewId();
    ProtectedSettingsStore::SetString(PROFILE_ID_KEY, id);
    ProtectedSettingsStore::Save();
    return id;
}

StoreProduct LocalPurchaseStore::Product(const std::string& productId) const {
    StoreProduct product;
    product.id = productId;
    product.availableToPurchase = !productId.empty();
    product.hasReceipt = !productId.empty() && ProtectedSettingsStore::GetInt(ReceiptKey(productId)) == 1;
    return product;
}

void LocalPurchaseStore::Purchase(const std::string& productId, bool consumable, Completed onComplete,
                                  Failed onFailed) {
    StoreProduct product = Product(productId);
    if (!declineReason.empty() || !product.availableToPurchase) {
        if (onFailed) onFailed(product, declineReason.empty() ? "ProductUnavailable" : declineReason);
        return;
    }
    ++purchaseCount;
    if (!consumable) {
        ProtectedSettingsStore::SetInt(ReceiptKey(productId), 1);
        ProtectedSettingsStore::Save();
        product.hasReceipt = true;
    }
    if (onComplete) onComplete(product);
}

}  // namespace Veldane::Core
