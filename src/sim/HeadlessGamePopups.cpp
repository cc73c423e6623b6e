/*
 * Answers the game scene's popup requests within the same call, so a level can run on with nobody
 * there to press a button.
 */
#include "sim/HeadlessGamePopups.h"

#include "game/scenes/GameScene.h"

namespace Veldane::Game::Scenes {

void HeadlessGamePopups::OpenGameStartPopup(GameScene& /*scene*/, bool /*hasTutorial*/,
                                            std::function<void()> onClosed) {
    if (onClosed) onClosed();
}

void HeadlessGamePopups::OpenNoMovesOrTimePopup(GameScene& scene) {
    ++outOfMovesOpened;
    // With continues at 2, a play count of 0 or 1 continues and a count of 2 loses.
    if (scene.addMovesPlayCount < continues)
        scene.Continue();
    else
        scene.OpenLosePopup();
}

void HeadlessGamePopups::OpenLosePopup(GameScene& /*scene*/) {
    ++loseOpened;
}

void HeadlessGamePopups::OpenWinPopup(GameScene& /*scene*/, int /*gameStars*/, int /*addStar*/,
                                      int /*gainGold*/) {
    ++winOpened;
}

}  // namespace Veldane::Game::Scenes
