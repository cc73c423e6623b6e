#pragma once
#include "game/scenes/GameScenePopups.h"

namespace Veldane::Game::Scenes {

// The window's popups around a try: the level's goals (then the tutorial, if the level has one),
// out of moves, lost and won, opened on the game scene's popup stack and handed what they show.
class WindowGamePopups final : public GameScenePopups {
public:
    void OpenGameStartPopup(GameScene& scene, bool hasTutorial, std::function<void()> onClosed) override;
    void OpenNoMovesOrTimePopup(GameScene& scene) override;
    void OpenLosePopup(GameScene& scene) override;
    void OpenWinPopup(GameScene& scene, int gameStars, int addStar, int gainGold) override;

private:
    static void OpenTutorial(GameScene& scene, std::function<void()> onClosed);
};

}  // namespace Veldane::Game::Scenes
