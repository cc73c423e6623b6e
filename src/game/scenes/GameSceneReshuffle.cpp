// The game scene's part in dealing a stuck board again: the popup that says so and the wave.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ShuffleWave.h"

namespace Veldane::Game::Scenes {

void GameScene::OpenRegenLevelPopup() {
    // No overlay and no back: the popup closes itself once the new deal is on the board.
    OpenPopup<Popups::RegenLevelPopup>(Popups::RegenLevelPopup::TEMPLATE_PATH, nullptr, false);
}

void GameScene::CreateShuffleWave(std::function<void()> onCovered) {
    if (!sceneContent) {
        if (onCovered) onCovered();
        return;
    }
    ShuffleWave::Create(world(), *sceneContent, std::move(onCovered));
}

}  // namespace Veldane::Game::Scenes
