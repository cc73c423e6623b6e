#pragma once

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Scenes {

// Registers the game's three scenes with the world: "HomeScene" (the title, loaded first),
// "LevelScene" (the level map) and "GameScene" (a level).
void RegisterGameScenes(Engine::World& world);

}  // namespace Veldane::Game::Scenes
