#pragma once
#include <functional>

namespace Veldane::Game::Scenes {

class GameScene;

// The popups that frame one try at a level, as the game scene opens them (through the scene's
// popup stack in the window). The window's wait for the player; the headless ones answer at once. Each popup
// calls back into the scene as its buttons would: the out-of-moves popup with Continue() or OpenLosePopup().
class GameScenePopups {
public:
    virtual ~GameScenePopups() = default;
    // The level's goals before play; `onClosed` starts the game (after the tutorial, if any).
    virtual void OpenGameStartPopup(GameScene& scene, bool hasTutorial, std::function<void()> onClosed) = 0;
    virtual void OpenNoMovesOrTimePopup(GameScene& scene) = 0;
    virtual void OpenLosePopup(GameScene& scene) = 0;
    virtual void OpenWinPopup(GameScene& scene, int gameStars, int addStar, int gainGold) = 0;
};

}  // namespace Veldane::Game::Scenes
