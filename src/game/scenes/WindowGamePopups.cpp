/*
 * Opens the popups around a try and fills them from the scene's level and board inside each setup
 * callback. The start flow is a chain: closing the goals leads to the tutorial or straight to
 * onClosed, and closing the tutorial leads to onClosed. Where a popup in that chain can't be
 * opened, onClosed is called directly so the level isn't left waiting.
 */
#include "game/scenes/WindowGamePopups.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/ComponentRef.h"
#include "game/common/board/GameBoard.h"
#include "game/popups/GameTutorialPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/LevelTutorial.h"
#include "game/popups/LosePopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/WinPopup.h"
#include "game/scenes/GameScene.h"
#include "presentation/TweenHandler.h"

namespace Veldane::Game::Scenes {

namespace {
constexpr float kTutorialCloseBackDelay = 1.0f;  // the overlay stays while the tutorial comes up

// Runs `action` when the popup's first open tween completes, or at once when it has none.
void AfterOpenTween(Core::Popup& popup, std::function<void()> action) {
    // An empty list and a null first entry both count as having no tween; the action then runs
    // inside this call.
    if (!popup.onOpenTweenHandlers.empty() && popup.onOpenTweenHandlers.front())
        popup.onOpenTweenHandlers.front()->AddCompleteAction(std::move(action));
    else
        action();
}
}  // namespace

void WindowGamePopups::OpenGameStartPopup(GameScene& scene, bool hasTutorial,
                                          std::function<void()> onClosed) {
    // The close listener runs later, so it holds a ComponentRef instead of the scene reference. If
    // the scene is gone by then, the chain stops and onClosed isn't called.
    Engine::ComponentRef<GameScene> self(&scene);
    auto* popup = scene.OpenPopup<Popups::LevelGoalsPopup>(
        Popups::LevelGoalsPopup::TEMPLATE_PATH, [&](Popups::LevelGoalsPopup& goals) {
            if (hasTutorial) goals.closeBackDelay = kTutorialCloseBackDelay;
            if (scene.level) goals.SetGoals(scene.level->goals);
            goals.AddOnCloseTweenListener([self, hasTutorial, onClosed] {
                GameScene* s = self.get();
                if (!s) return;
                if (hasTutorial)
                    OpenTutorial(*s, onClosed);
                else if (onClosed)
                    onClosed();
            });
        });
    // Without its popup the level still starts.
    if (!popup && onClosed) onClosed();
}

void WindowGamePopups::OpenTutorial(GameScene& scene, std::function<void()> onClosed) {
    // The template name ends in the level's id: level 12 gives the prefix followed by "12", and a
    // scene without a level uses 0.
    const std::string lesson =
        std::string(Popups::LevelTutorial::TEMPLATE_PREFIX) + std::to_string(scene.level ? scene.level->id : 0);
    auto* popup = scene.OpenPopup<Popups::GameTutorialPopup>(
        Popups::GameTutorialPopup::TEMPLATE_PATH, [&](Popups::GameTutorialPopup& tutorial) {
            // With no template for this level the tutorial popup still opens, only without a
            // lesson in it. The lesson's parent is the content object, or the popup itself when
            // that link is null.
            if (scene.world().HasTemplate(lesson))
                scene.world().Instantiate(lesson, tutorial.content ? tutorial.content : &tutorial.gameObject());
            tutorial.AddOnCloseTweenListener(onClosed);
        });
    if (!popup && onClosed) onClosed();
}

void WindowGamePopups::OpenNoMovesOrTimePopup(GameScene& scene) {
    auto* popup = scene.OpenPopup<Popups::NoMovesOrTimePopup>(
        Popups::NoMovesOrTimePopup::TEMPLATE_PATH,
        [&](Popups::NoMovesOrTimePopup& offer) { offer.SetGameScene(scene); });
    // No offer to make: the continue is declined.
    if (!popup) scene.OpenLosePopup();
}

void WindowGamePopups::OpenLosePopup(GameScene& scene) {
    scene.OpenPopup<Popups::LosePopup>(Popups::LosePopup::TEMPLATE_PATH, [&](Popups::LosePopup& lose) {
        // Goals and progress are both read from the board, so they belong to the same try; without
        // a board the popup opens with no goals set.
        if (scene.board) lose.SetGoals(scene.board->level.goals, scene.board->gameState);
    });
}

void WindowGamePopups::OpenWinPopup(GameScene& scene, int gameStars, int /*addStar*/, int gainGold) {
    // The stars and coins were added to the profile by the scene before it opened this.
    scene.OpenPopup<Popups::WinPopup>(Popups::WinPopup::TEMPLATE_PATH, [&](Popups::WinPopup& win) {
        Engine::ComponentRef<Popups::WinPopup> self(&win);
        // Only the stars wait for the open tween; level, score and coins are set during setup. The
        // popup may be gone when the tween completes, hence the ComponentRef.
        AfterOpenTween(win, [self, gameStars] {
            if (Popups::WinPopup* p = self.get()) p->SetStars(gameStars);
        });
        if (scene.level) win.SetLevel(scene.level->id);
        if (scene.board) {
            win.SetScore(scene.board->gameState.score);
            // This hands over a pointer to the board's generator, not a copy, so the board must
            // outlive the popup's use of it.
            win.randomSource = &scene.board->random();
        }
        win.SetLevelCoin(gainGold);
        win.CheckCanOpenStarBox();
    });
}

}  // namespace Veldane::Game::Scenes
