/*
 * Puts a level's result into words and shows it: the win and lose calls compose a title and a line
 * of text, and ShowResult opens the window and ties its closing to the scene. The class keeps no
 * state and reads the scene at each call.
 */
#include "game/scenes/AlertGamePopups.h"

#include <string>

#include "engine/ui/ComponentRef.h"
#include "game/common/GameBoard.h"
#include "game/popups/AlertPopup.h"
#include "game/scenes/GameScene.h"

namespace Veldane::Game::Scenes {

void AlertGamePopups::OpenGameStartPopup(GameScene& /*scene*/, bool /*hasTutorial*/,
                                         std::function<void()> onClosed) {
    // GameScene passes its StartGame here, so without this call the level would never begin.
    if (onClosed) onClosed();
}

void AlertGamePopups::OpenNoMovesOrTimePopup(GameScene& scene) {
    scene.OpenLosePopup();
}

void AlertGamePopups::OpenLosePopup(GameScene& scene) {
    ShowResult(scene, "Out of moves",
               "Score " + std::to_string(scene.board ? scene.board->gameState.score : 0));
}

void AlertGamePopups::OpenWinPopup(GameScene& scene, int gameStars, int /*addStar*/, int gainGold) {
    const int id = scene.level ? scene.level->id : 0;
    // Two stars, a score of 500 and 40 coins give "2 stars, score 500, +40 coins"; just a count of
    // 1 drops the "s".
    ShowResult(scene, "Level " + std::to_string(id) + " cleared",
               std::to_string(gameStars) + (gameStars == 1 ? " star, " : " stars, ") + "score " +
                   std::to_string(scene.board ? scene.board->gameState.score : 0) + ", +" +
                   std::to_string(gainGold) + " coins");
}

void AlertGamePopups::ShowResult(GameScene& scene, const std::string& title, const std::string& text) {
    Engine::ComponentRef<GameScene> self(&scene);
    auto* alert = scene.OpenPopup<Popups::AlertPopup>(Popups::AlertPopup::TEMPLATE_PATH,
                                                      [&](Popups::AlertPopup& popup) {
                                                          popup.SetTitle(title);
                                                          popup.SetText(text);
                                                      });
    if (!alert) return;
    // Holds a reference it can test, as the scene may be gone when the alert closes.
    alert->onClose.AddListener([self] {
        if (GameScene* s = self.get()) s->OnHomeButtonPressed();
    });
}

}  // namespace Veldane::Game::Scenes
