#pragma once
#include <string>

#include "core/BaseScene.h"
#include "game/common/BoardCamera.h"
#include "game/common/LevelHandOver.h"

namespace Veldane::Engine {
class World;
class Camera;
class SpriteRenderer;
class Text;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
class GameBoard;
}

namespace Veldane::Game::Scenes {

// The level scene ("GameScene"): the board of the level chosen on the map (the persistent
// manager's lastSelectedLevel), under a bar with the level's number and the way back to the map.
// The flow around the board (start popup, result, win and lose popups) builds on this controller.
class GameScene : public Core::BaseScene {
public:
    Common::BoardCamera tileCamera;      // what the board lays itself out for
    Common::LevelHandOver handOver;      // the level and the pre-level booster, from the manager
    Common::GameBoard* board = nullptr;  // non-owning; in this scene
    Engine::Camera* worldCamera = nullptr;
    Engine::SpriteRenderer* background = nullptr;
    Engine::Text* levelText = nullptr;
    bool levelLoaded = false;
    std::string loadError;

    // Back to the level map, with a between-levels advert when one is due.
    void OnHomeButtonPressed();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Builds the level scene into `world` and loads the selected level onto the board.
    static void BuildScene(Engine::World& world);

protected:
    void OnBackWithoutPopup() override { OnHomeButtonPressed(); }

private:
    void LoadBoard();
    void FitWorldToBoard();
};

}  // namespace Veldane::Game::Scenes
