#pragma once

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {

class GameBoard;
class TilePool;
class FxPool;
class ScoreFontPool;
class MissionPickPool;
struct BoardCamera;

// The board's part of the game scene: the board with its pools, pivots and centre, linked.
struct BoardSceneObjects {
    Engine::GameObject* root = nullptr;
    GameBoard* board = nullptr;
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    ScoreFontPool* scoreFontPool = nullptr;
    MissionPickPool* missionPickPool = nullptr;
};

// Registers the board templates and builds the board's objects; the board's creation steps run
// with every link in place. `tileCam` must outlive the scene.
BoardSceneObjects BuildBoardScene(Engine::World& world, BoardCamera& tileCam);

}  // namespace Veldane::Game::Common
