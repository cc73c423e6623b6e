#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/ComponentRef.h"
#include "game/common/level/GameConfiguration.h"

namespace Veldane::Engine {
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class BaseScene;
struct StoreProduct;
}  // namespace Veldane::Core

namespace Veldane::Game::Popups {

// One row of the coin shop: a store product, what it grants, and its purchase button.
class IapItemUI : public Engine::Component {
public:
    IapItemUI() { SetReceivesUpdates(false); }

    Engine::Text* getCoinText = nullptr;
    Engine::GameObject* tagBorn = nullptr;  // where a hot or best-value tag goes
    std::string productId;                  // the product of the row's purchase button
    Common::IapItem cachedItem;
    Engine::ComponentRef<Core::BaseScene> parentScene;

    virtual void Initialize(const Common::IapItem& item, Core::BaseScene* scene);
    void OnPurchaseButtonPressed();
    // Delivers an owned ad-removing pack again (the store holds its receipt); true when it did.
    bool RestorePurchase();
    virtual void OnPurchaseComplete(const Core::StoreProduct& product);
    void OnPurchaseFailed(const Core::StoreProduct& product, const std::string& reason);

protected:
    bool IsConsumable() const;
    void StartPurchase();
    bool purchasePending = false;  // asked or paying: further presses are ignored
};

// A bundle of coins, with the bonus it includes.
class IapItemUIGold final : public IapItemUI {
public:
    Engine::Text* bonusCoinText = nullptr;
    void Initialize(const Common::IapItem& item, Core::BaseScene* scene) override;
};

// A pack of boosters and coins, some of which also remove the adverts for good.
class IapItemUIPack final : public IapItemUI {
public:
    Engine::Text* descriptionText = nullptr;
    Engine::Text* hookNumText = nullptr;
    Engine::Text* crossNumText = nullptr;
    Engine::Text* colorbombNumText = nullptr;
    Engine::GameObject* packBundle = nullptr;       // the offer
    Engine::GameObject* purchasedBundle = nullptr;  // the owned look

    void Initialize(const Common::IapItem& item, Core::BaseScene* scene) override;
    // An ad-removing pack that was delivered shows as owned; true when it was.
    bool CheckAlreadyPurchased();
    void HandleUIPurchase();
    void OnPurchaseComplete(const Core::StoreProduct& product) override;

    static std::string PurchasedKey(const std::string& storeId) { return storeId + "_KEY"; }
};

}  // namespace Veldane::Game::Popups
