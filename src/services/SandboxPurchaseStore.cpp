#include "services/SandboxPurchaseStore.h"

#include "core/ProtectedSettingsStore.h"
#include "engine/SettingsStore.h"
#include "logging/DebugLog.h"

namespace Veldane::Core {

SandboxPurchaseStore::SandboxPurchaseStore(std::unique_ptr<StoreDatabase> database) : db(std::move(database)) {}

void SandboxPurchaseStore::Purchase(const std::string& productId, bool consumable, Completed onComplete,
                                    Failed onFailed) {
    StoreProduct product;
    product.id = productId;
    product.availableToPurchase = !productId.empty();
    if (!product.availableToPurchase) {
        if (onFailed) onFailed(product, "ProductUnavailable");
        return;
    }
    if (!consumable) {
        // A product bought once is owned: a second purchase hands back the first order.
        if (auto owned = db->OwnedOrder(productId)) {
            product.orderId = owned->id;
            product.hasReceipt = true;
            if (onComplete) onComplete(product);
            return;
        }
    }
    product.orderId = db->CreateOrder(productId, consumable);
    if (product.orderId.empty()) {
        if (onFailed) onFailed(product, "StoreUnavailable");
        return;
    }
    product.hasReceipt = !consumable;
    ++purchaseCount;
    if (onComplete) onComplete(product);
}

StoreProduct SandboxPurchaseStore::Product(const std::string& productId) const {
    StoreProduct product;
    product.id = productId;
    product.availableToPurchase = !productId.empty();
    if (auto owned = product.availableToPurchase ? db->OwnedOrder(productId) : std::nullopt) {
        product.hasReceipt = true;
        product.orderId = owned->id;
    }
    return product;
}

DeliveryResult SandboxPurchaseStore::Deliver(const StoreProduct& product, const std::function<void()>& grant) {
    const auto order = product.orderId.empty() ? std::nullopt : db->FindOrder(product.orderId);
    if (!order || order->productId != product.id) return DeliveryResult::Failed;
    // What was pending before is the game's, not this delivery's: a failed delivery must not take it along.
    ProtectedSettingsStore::Save();
    const std::string profile = ProfileId();
    const std::string marker = DeliveredKey(order->id);
    if (db->IsDelivered(order->id, profile)) return DeliveryResult::AlreadyDelivered;
    if (ProtectedSettingsStore::GetInt(marker) == 1) {
        db->RecordDelivery(order->id, profile);  // the game stopped between the two files' commits
        return DeliveryResult::AlreadyDelivered;
    }
    Engine::SettingsStore* settings = ProtectedSettingsStore::Attached();
    {
        ProtectedSettingsStore::SaveHold hold;  // the grant's own saves wait for the commit below
        if (grant) grant();
        ProtectedSettingsStore::SetInt(marker, 1);
    }
    if (!settings || !settings->IsPersistent()) {
        // A profile kept in memory only has nothing to commit with; the record alone guards it.
        return db->RecordDelivery(order->id, profile) ? DeliveryResult::Delivered : DeliveryResult::Failed;
    }
    const bool committed = settings->SaveWithAttached(db->Path(), [&](sqlite3* connection, std::string* reason) {
        return StoreDatabase::InsertDelivery(connection, "other", order->id, profile, reason);
    });
    if (!committed) {
        settings->DiscardChanges();
        Logging::DebugLog::Error("store: order " + order->id + " could not be delivered; nothing was granted");
        return DeliveryResult::Failed;
    }
    return DeliveryResult::Delivered;
}

}  // namespace Veldane::Core
