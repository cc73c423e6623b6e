#include "game/scenes/GameScenes.h"

#include "define/SceneNames.h"
#include "engine/World.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelScene.h"

namespace Veldane::Game::Scenes {

void RegisterGameScenes(Engine::World& world) {
    world.RegisterScene(Define::SceneName::HOME, &HomeScene::BuildScene);
    world.RegisterScene(Define::SceneName::LEVEL, &LevelScene::BuildScene);
    world.RegisterScene(Define::SceneName::GAME, &GameScene::BuildScene);
}

}  // namespace Veldane::Game::Scenes
