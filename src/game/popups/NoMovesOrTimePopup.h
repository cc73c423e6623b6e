#pragma once
#include <vector>

#include "core/Popup.h"
#include "engine/ui/ComponentRef.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class RewardedAdButton;
}
namespace Veldane::Game::UI {
class GoalUiElement;
}
namespace Veldane::Game::Scenes {
class GameScene;
}

namespace Veldane::Game::Popups {

// "Popups/GameOutOfMovesPopUp": play on with the configured extra moves (the first time for a
// video, later for coins), coins for a video, or give up and see the lose popup.
class NoMovesOrTimePopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/GameOutOfMovesPopUp";

    Engine::Text* numExtraMovesText = nullptr;
    Engine::GameObject* adsAddMoveButton = nullptr;   // the first continue, for a video
    Engine::GameObject* coinAddMoveButton = nullptr;  // later continues, for coins
    Engine::Text* coinAddMoveText = nullptr;
    Core::RewardedAdButton* rewardedAdButton = nullptr;
    Engine::ComponentRef<Scenes::GameScene> gameScene;
    int addMovesPrice = 0;
    Engine::GameObject* bottomPanel = nullptr;  // the video offer for coins
    Engine::GameObject* missingGroup = nullptr;  // what the level still asks for
    std::vector<UI::GoalUiElement*> missingElements;

    // Coins a continue costs after `continuesTaken` continues; 0 for the first, which is a video.
    static int ContinuePrice(int continuesTaken);

    void SetGameScene(Scenes::GameScene& scene);
    void OnPlayButtonPressed();
    void OnAdButtonPressed();
    void OnExitButtonPressed();
    void OpenCoinPopup();
    void OnPushedBack() override;

    void Start() override;

    static void RegisterTemplate(Engine::World& world);

private:
    void ShowOffer();
};

}  // namespace Veldane::Game::Popups
