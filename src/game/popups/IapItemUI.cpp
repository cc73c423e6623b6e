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

bool IapItemUI::IsConsumable() const {
    return !(cachedItem.itemKind == IapItemKind::Pack && cachedItem.noAdsValue);
}

void IapItemUI::OnPurchaseButtonPressed() {
    if (Core::ResourceManager::instance) Core::ResourceManager::instance->CreateLoadingUI();
    if (RestorePurchase()) {
        if (Core::BaseScene* scene = parentScene.get())
            scene->OpenOverPopup<AlertPopup>(AlertPopup::TEMPLATE_PATH,
                                             [](AlertPopup& alert) { alert.SetText("Already Purchased."); });
        return;
    }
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
    const Core::StoreProduct product = Core::PurchaseStore::Current().Product(productId);
    if (!product.hasReceipt) return false;
    OnPurchaseComplete(product);
    return true;
}

void IapItemUI::OnPurchaseComplete(const Core::StoreProduct& product) {
    HideSpinner();
    if (product.id.empty() || !product.availableToPurchase) return;
    auto* manager = Common::PuzzleMatchManager::instance;
    if (manager && manager->coinsSystem) manager->coinsSystem->BuyCoins(cachedItem.numCoins);
    ProtectedSettingsStore::Save();
    if (Core::BaseScene* scene = parentScene.get()) scene->OpenPurchasePopup(cachedItem.numCoins);
}

void IapItemUI::OnPurchaseFailed(const Core::StoreProduct& /*product*/, const std::string& reason) {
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
    bonusCoinText->gameObject().SetActive(item.bonusCoins > 0);
    bonusCoinText->text = "(Bonus " + std::to_string(item.bonusCoins) + ")";
}

void IapItemUIPack::Initialize(const Common::IapItem& item, Core::BaseScene* scene) {
    IapItemUI::Initialize(item, scene);
    if (descriptionText) descriptionText->text = item.packName;
    if (hookNumText) hookNumText->text = "+" + std::to_string(item.hookNum);
    if (crossNumText) crossNumText->text = "+" + std::to_string(item.crossNum);
    if (colorbombNumText) colorbombNumText->text = "+" + std::to_string(item.colorbombNum);
    CheckAlreadyPurchased();
}

bool IapItemUIPack::CheckAlreadyPurchased() {
    if (ProtectedSettingsStore::GetInt(PurchasedKey(cachedItem.storeId)) != 1) return false;
    HandleUIPurchase();
    return true;
}

void IapItemUIPack::HandleUIPurchase() {
    if (packBundle) packBundle->SetActive(false);
    if (purchasedBundle) purchasedBundle->SetActive(true);
}

void IapItemUIPack::OnPurchaseComplete(const Core::StoreProduct& product) {
    // A pack already delivered grants nothing twice.
    if (CheckAlreadyPurchased()) {
        HideSpinner();
        return;
    }
    Core::BaseScene* scene = parentScene.get();
    if (scene) {
        scene->SetBoosterAmount(Common::BoosterType::Lollipop, cachedItem.hookNum);
        scene->SetBoosterAmount(Common::BoosterType::Bomb, cachedItem.crossNum);
        scene->SetBoosterAmount(Common::BoosterType::ColorBomb, cachedItem.colorbombNum);
    }
    if (cachedItem.noAdsValue) {
        if (auto* ads = Core::AdvertiseManager::instance) ads->SetNoAds();
        ProtectedSettingsStore::SetInt(PurchasedKey(cachedItem.storeId), 1);
        HandleUIPurchase();
        if (scene) {
            std::function<void()> onNoAds;
            onNoAds.swap(scene->onNoAds);
            if (onNoAds) onNoAds();
        }
        if (auto* ads = Core::AdvertiseManager::instance) ads->CheckNoAds();
    }
    IapItemUI::OnPurchaseComplete(product);
}

}  // namespace Veldane::Game::Popups
