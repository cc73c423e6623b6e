#pragma once
#include "core/Popup.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class World;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/DailyGiftPopUp": today's booster (already added to the stock), and one more for a video.
// The back key does nothing: the player takes the gift with a button.
class DailyGiftPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/DailyGiftPopUp";

    Engine::Image* boosterIconImage = nullptr;
    Common::BoosterType boosterType = Common::BoosterType::Lollipop;

    // Shows the booster's icon: "BoosterLollipop", "BoosterBomb" or "BoosterColorBomb".
    void Initialize(Common::BoosterType type);
    void OnGetButtonPressed();
    void OnAdsButtonPressed();
    void OnPushedBack() override {}

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
