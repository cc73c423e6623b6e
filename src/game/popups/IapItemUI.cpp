/*
 * Runs a shop row from button press to payout. A press first tries to restore an owned ad-removing
 * pack, then asks for confirmation if the store supplies a question, then starts the purchase; the
 * store answers through OnPurchaseComplete, which packs override, or OnPurchaseFailed. Both clear
 * purchasePending and hide the spinner, so every way out of a pending purchase has to pass through
 * one of them. Initialize comes first, because the later steps read the cached item and product
 * id. Goods are granted inside PurchaseStore's Deliver, and the thank-you popup follows only a
 * result of Delivered.
 */
#include "game/popups/IapItemUI.h"

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/ConfirmPopup.h"
#include "services/AdvertiseManager.h"
#include "services/PurchaseStore.h"

namespace Veldane::Game::Popups {

using Common::IapItemKind;
using Core::ProtectedSettingsStore;

namespace {
void HideSpinner() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->HideLoading();
}
}  // namespace

void IapItemUI::Initialize(const Common::IapItem& item, Core::BaseScene* scene) {
    cachedItem = item;
    parentScene = scene;
    productId = item.storeId;
    if (getCoinText) getCoinText->text = "+" + Core::UiKit::GroupThousands(item.numCoins);
}

// Only a pack that removes adverts is bought once and kept; coins and other packs can be bought
// again.
bool IapItemUI::IsConsumable() const {
    return !(cachedItem.itemKind == IapItemKind::Pack && cachedItem.noAdsValue);
}

void IapItemUI::OnPurchaseButtonPressed() {
    // A second press while the first purchase is still asking or paying buys nothing more.
    if (purchasePending) return;
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->CreateLoadingUI();
    // A restore goes through OnPurchaseComplete, which takes the spinner down again, so this
    // branch only has to tell the player.
    if (RestorePurchase()) {
        if (Core::BaseScene* scene = parentScene.get())
            scene->OpenOverPopup<AlertPopup>(AlertPopup::TEMPLATE_PATH,
                                             [](AlertPopup& alert) { alert.SetText("Already Purchased."); });
        return;
    }
    // Set before the question is shown, so the guard also covers the time the player spends
    // answering.
    purchasePending = true;
    const std::string question = Core::PurchaseStore::Current().ConfirmationText();
    Core::BaseScene* scene = parentScene.get();
    // An empty text means the store wants no question from the game, and the purchase starts at
    // once.
    if (question.empty() || !scene) {
        StartPurchase();
        return;
    }
    HideSpinner();  // the player answers first; the spinner comes back while the store works
    // The answer comes later, when the row may be gone; the reference then gives null and the
    // answer is dropped.
    Engine::ComponentRef<IapItemUI> self(this);
    // A named pack is asked about by its name; anything else by its coins, as in "+500 coins".
    const std::string title = cachedItem.itemKind == IapItemKind::Pack && !cachedItem.packName.empty()
                                  ? cachedItem.packName
                                  : "+" + Core::UiKit::GroupThousands(cachedItem.numCoins) + " coins";
    auto* confirm = scene->OpenOverPopup<ConfirmPopup>(
        ConfirmPopup::TEMPLATE_PATH, [self, title, question](ConfirmPopup& popup) {
            popup.Ask(title, question, "Buy", [self](bool yes) {
                IapItemUI* row = self.get();
                if (!row) return;
                if (yes) {
                    row->StartPurchase();
                } else {
                    Core::StoreProduct product;
                    product.id = row->productId;
                    // A "no" takes the failure path to release purchasePending; without that the
                    // button would stay dead. This reason shows no alert.
                    row->OnPurchaseFailed(product, "UserCancelled");
                }
            });
        });
    if (!confirm) {
        // No question could be asked: nothing is bought.
        Core::StoreProduct product;
        product.id = productId;
        OnPurchaseFailed(product, "UserCancelled");
    }
}

void IapItemUI::StartPurchase() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->CreateLoadingUI();
    Engine::ComponentRef<IapItemUI> self(this);
    Core::PurchaseStore::Current().Purchase(
        productId, IsConsumable(),
        [self](const Core::StoreProduct& product) {
            if (IapItemUI* row = self.get()) row->OnPurchaseComplete(product);
        },
        [self](const Core::StoreProduct& product, const std::string& reason) {
            if (IapItemUI* row = self.get()) row->OnPurchaseFailed(product, reason);
        });
}

bool IapItemUI::RestorePurchase() {
    if (cachedItem.itemKind != IapItemKind::Pack || !cachedItem.noAdsValue) return false;
    // The receipt is the proof of ownership: without one nothing is delivered and the normal
    // purchase goes on.
    const Core::StoreProduct product = Core::PurchaseStore::Current().Product(productId);
    if (!product.hasReceipt) return false;
    OnPurchaseComplete(product);
    return true;
}

void IapItemUI::OnPurchaseComplete(const Core::StoreProduct& product) {
    // Cleared before the early returns below, so the row can be pressed again whatever the product
    // turns out to be.
    purchasePending = false;
    HideSpinner();
    if (product.id.empty() || !product.availableToPurchase) return;
    const int coins = cachedItem.numCoins;
    // The coin count is captured by value, so the grant does not depend on the row.
    const Core::DeliveryResult result = Core::PurchaseStore::Current().Deliver(product, [coins] {
        auto* manager = Common::PuzzleMatchManager::instance;
        if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(coins);
    });
    if (result != Core::DeliveryResult::Delivered) return;  // this order was already paid out
    if (Core::BaseScene* scene = parentScene.get()) scene->OpenPurchasePopup(coins);
}

void IapItemUI::OnPurchaseFailed(const Core::StoreProduct& /*product*/, const std::string& reason) {
    purchasePending = false;
    HideSpinner();
    // A cancelled purchase needs no word; a store that is not there does.
    if (reason != Core::LocalPurchaseStore::UNAVAILABLE) return;
    if (Core::BaseScene* scene = parentScene.get())
        scene->OpenOverPopup<AlertPopup>(AlertPopup::TEMPLATE_PATH, [](AlertPopup& alert) {
            alert.SetTitle("Shop Closed");
            alert.SetText("No store is connected on this machine.");
        });
}

void IapItemUIGold::Initialize(const Common::IapItem& item, Core::BaseScene* scene) {
    IapItemUI::Initialize(item, scene);
    if (!bonusCoinText) return;
    // A bonus of zero hides the label; its text is still set, but "(Bonus 0)" is not shown.
    bonusCoinText->gameObject().SetActive(item.bonusCoins > 0);
    bonusCoinText->text = "(Bonus " + std::to_string(item.bonusCoins) + ")";
}

void IapItemUIPack::Initialize(const Common::IapItem& item, Core::BaseScene* scene) {
    IapItemUI::Initialize(item, scene);
    if (descriptionText) descriptionText->text = item.packName;
    if (hookNumText) hookNumText->text = "+" + std::to_string(item.hookNum);
    if (crossNumText) crossNumText->text = "+" + std::to_string(item.crossNum);
    if (colorbombNumText) colorbombNumText->text = "+" + std::to_string(item.colorbombNum);
    // Has to follow the base Initialize, which fills the cachedItem whose store id is looked up
    // here.
    CheckAlreadyPurchased();
}

bool IapItemUIPack::CheckAlreadyPurchased() {
    // The mark is the value 1 under a key made from the store id: "pack_a" is looked up as
    // "pack_a_KEY". It is written only for ad-removing packs, so other packs remain on offer.
    if (ProtectedSettingsStore::GetInt(PurchasedKey(cachedItem.storeId)) != 1) return false;
    HandleUIPurchase();
    return true;
}

void IapItemUIPack::HandleUIPurchase() {
    if (packBundle) packBundle->SetActive(false);
    if (purchasedBundle) purchasedBundle->SetActive(true);
}

// Replaces the base version without calling it, so it has to clear purchasePending and hide the
// spinner itself on each path.
void IapItemUIPack::OnPurchaseComplete(const Core::StoreProduct& product) {
    purchasePending = false;
    // A pack already delivered grants nothing twice.
    if (CheckAlreadyPurchased()) {
        HideSpinner();
        return;
    }
    HideSpinner();
    if (product.id.empty() || !product.availableToPurchase) return;
    Core::BaseScene* scene = parentScene.get();
    // A copy for the grant to capture, independent of the row's own fields.
    const Common::IapItem item = cachedItem;
    // Everything the pack gives is one grant, committed with the record of the order's delivery.
    const Core::DeliveryResult result = Core::PurchaseStore::Current().Deliver(product, [scene, item] {
        if (scene) {
            scene->SetBoosterAmount(Common::BoosterType::Lollipop, item.hookNum);
            scene->SetBoosterAmount(Common::BoosterType::Bomb, item.crossNum);
            scene->SetBoosterAmount(Common::BoosterType::ColorBomb, item.colorbombNum);
        }
        if (item.noAdsValue) {
            // With no advert manager present, the choice is written straight to the settings so
            // that it is still recorded.
            if (auto* ads = Core::AdvertiseManager::instance) ads->SetNoAds();
            else ProtectedSettingsStore::SetString("NoAds", "True");
            // Written inside the grant, so the pack is marked as owned together with what it gives
            // and not before.
            ProtectedSettingsStore::SetInt(PurchasedKey(item.storeId), 1);
        }
        auto* manager = Common::PuzzleMatchManager::instance;
        if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(item.numCoins);
    });
    if (result != Core::DeliveryResult::Delivered) return;
    if (cachedItem.noAdsValue) {
        HandleUIPurchase();
        if (scene) {
            std::function<void()> onNoAds;
            // The callback is taken out of the scene before it is called: it runs once, and it may
            // set a new onNoAds without replacing the function that is still running.
            onNoAds.swap(scene->onNoAds);
            if (onNoAds) onNoAds();
        }
        if (auto* ads = Core::AdvertiseManager::instance) ads->CheckNoAds();
    }
    if (scene) scene->OpenPurchasePopup(cachedItem.numCoins);
}

}  // namespace Veldane::Game::Popups
