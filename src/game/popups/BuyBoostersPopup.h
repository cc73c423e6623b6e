#pragma once
#include "core/Popup.h"
#include "engine/ui/ComponentRef.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Image;
class Text;
class Button;
}  // namespace Veldane::Engine
namespace Veldane::Game::UI {
class BuyBoosterButton;
}

namespace Veldane::Game::Popups {

// "Popups/BuyBoostersPopup": opened in a level from a booster button with none left. It sells a
// pack of that booster for coins, or gives one for a video, once per level.
class BuyBoostersPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/BuyBoostersPopup";

    Engine::Image* boosterInfoImage = nullptr;
    Engine::Text* boosterNameText = nullptr;
    Engine::Text* boosterDescriptionText = nullptr;   // the description's first line
    Engine::Text* boosterDescriptionText2 = nullptr;  // and its second
    Engine::Text* boosterCostText = nullptr;
    Engine::Text* boosterAmountText = nullptr;  // how many a purchase brings
    Engine::Text* numCoinsText = nullptr;
    Engine::GameObject* adButton = nullptr;
    Engine::Image* adButtonImage = nullptr;
    Engine::GameObject* coinParticles = nullptr;
    Engine::ComponentRef<UI::BuyBoosterButton> buyButton;  // the button it sells for
    Common::BoosterType boosterType = Common::BoosterType::Lollipop;
    bool adButtonDisabled = false;

    // Remembers the button and shows its booster: picture, name, words, price.
    void SetBooster(UI::BuyBoosterButton* button);
    void OnBuyButtonPressed();
    void OnAdButtonPressed();
    // The video's booster is taken for this level: the ad button greys out and stops answering.
    void SetDisableAdButton();
    // Adds one booster (a video's) or a purchase's pack to the stock; the button shows the total.
    void SetBoosterAmount(bool isAd);
    // The name the shop gives a booster: "Color bomb", "Cross Bomb", "Hook".
    static const char* ShopName(Common::BoosterType type);
    // The coins a pack costs and the boosters it brings, from the configuration.
    static int Cost(Common::BoosterType type);
    static int PackSize(Common::BoosterType type);

    void Start() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    void RefreshCoins();
};

}  // namespace Veldane::Game::Popups
