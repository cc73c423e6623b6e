#pragma once
#include <string>

#include "game/scenes/GameScenePopups.h"

namespace Veldane::Game::Scenes {

// The window's end of a level until the level-goals, out-of-moves, win and lose popups have
// templates of their own: play starts at once, a continue is declined, and the result is shown in
// the alert popup, whose closing leads back to the level map.
class AlertGamePopups final : public GameScenePopups {
public:
    void OpenGameStartPopup(GameScene& scene, bool hasTutorial, std::function<void()> onClosed) override;
    void OpenNoMovesOrTimePopup(GameScene& scene) override;
    void OpenLosePopup(GameScene& scene) override;
    void OpenWinPopup(GameScene& scene, int gameStars, int addStar, int gainGold) override;

private:
    static void ShowResult(GameScene& scene, const std::string& title, const std::string& text);
};

}  // namespace Veldane::Game::Scenes
