#pragma once
#include <string>
#include <vector>

#include "core/Popup.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class RewardedAdButton;
}

namespace Veldane::Game::Popups {

class IapItemUI;

// "Popups/BuyCoinsPopup": the coin shop. One row per configured shop item (coin bundles and
// packs), bought through the store; the balance; coins for a video; restoring an owned pack.
class BuyCoinsPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/BuyCoinsPopup";

    Engine::GameObject* iapItemsParent = nullptr;
    Engine::Text* numCoinsText = nullptr;
    Core::RewardedAdButton* rewardedAdButton = nullptr;
    std::vector<IapItemUI*> iapItemUIs;

    void OnCloseButtonPressed() { Close(); }
    void OnCoinsChanged(int numCoins);
    void OpenLoadingPopup();
    void CloseLoadingPopup();
    void OnRestorePurchaseButtonPressed();

    void Start() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    void PlaceTag(IapItemUI& row, bool best);
    int coinToken = 0;
    bool subscribed = false;
};

}  // namespace Veldane::Game::Popups
