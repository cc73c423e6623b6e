/*
 * Fills the level and score labels, restarts the level and shares the result. The share text is
 * read back from the labels, not from stored numbers, so SetLevel and SetScore have to run before
 * ExecuteShare for the text to carry them.
 */
#include "game/popups/EndGamePopup.h"

#include "core/BaseScene.h"
#include "core/Toast.h"
#include "define/Links.h"
#include "engine/Device.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScene.h"

namespace Veldane::Game::Popups {

Scenes::GameScene* EndGamePopup::gameScene() const {
    return dynamic_cast<Scenes::GameScene*>(parentScene.get());
}

void EndGamePopup::SetLevel(int level) {
    if (levelText) levelText->text = "Level " + std::to_string(level);
}

void EndGamePopup::SetScore(int score) {
    if (scoreText) scoreText->text = std::to_string(score);
}

void EndGamePopup::OnReplayButtonPressed() {
    if (isClose) return;
    Scenes::GameScene* scene = gameScene();
    if (!scene) return;
    scene->RestartGame();
    Close();
}

std::string EndGamePopup::ShareSubject() const {
    // With labels "Level 12" and "3400" this gives "Level 12, Score 3400 Down Link : "; a missing
    // label adds an empty string.
    return (levelText ? levelText->text : std::string()) + ", Score " +
           (scoreText ? scoreText->text : std::string()) + " Down Link : ";
}

void EndGamePopup::ExecuteShare() {
    // The share sheet takes one text: the subject ends in its link label, the store page follows.
    const bool shared = Engine::Device::Current().Share(ShareSubject() + Define::Links::STORE_PAGE);
    if (Core::BaseScene* scene = parentScene.get())
        Core::Toast::Show(*scene, shared ? SHARE_COPIED : SHARE_UNAVAILABLE, Core::Toast::LOW_LIFT);
}

}  // namespace Veldane::Game::Popups
