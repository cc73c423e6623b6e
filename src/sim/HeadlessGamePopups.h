#pragma once
#include "game/scenes/GameScenePopups.h"

namespace Veldane::Game::Scenes {

// Headless play: the start popup is dismissed at once, the out-of-moves popup takes up to
// `continues` continues (free) and then gives up, and the win and lose popups are only counted.
class HeadlessGamePopups final : public GameScenePopups {
public:
    int continues = 0;
    int outOfMovesOpened = 0;
    int loseOpened = 0;
    int winOpened = 0;

    void OpenGameStartPopup(GameScene& scene, bool hasTutorial, std::function<void()> onClosed) override;
    void OpenNoMovesOrTimePopup(GameScene& scene) override;
    void OpenLosePopup(GameScene& scene) override;
    void OpenWinPopup(GameScene& scene, int gameStars, int addStar, int gainGold) override;
};

}  // namespace Veldane::Game::Scenes
