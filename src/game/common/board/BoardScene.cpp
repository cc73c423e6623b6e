#include "game/common/board/BoardScene.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/board/BoardTemplates.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/FishBombFlyPool.h"
#include "game/common/match/MissionPickPool.h"
#include "game/common/match/ScoreFontPool.h"
#include "game/common/match/SequentialExplodeSystem.h"
#include "game/common/tiles/TilePool.h"
#include "presentation/ObjectShaker.h"

namespace Veldane::Game::Common {

BoardSceneObjects BuildBoardScene(Engine::World& world, BoardCamera& tileCam) {
    RegisterBoardTemplates(world);
    BoardSceneObjects out;
    Engine::GameObject& root = world.CreateObject("Board");
    out.root = &root;
    // Everything that shakes with the board hangs under one object.
    Engine::GameObject& shaker = world.CreateObject("Tiles", &root);
    Engine::GameObject& center = world.CreateObject("BoardCenter", &root);
    Engine::GameObject& edgePivot = world.CreateObject("EdgePivot", &shaker);
    Engine::GameObject& edgeCurvePivot = world.CreateObject("EdgeCurvePivot", &shaker);
    out.tilePool = &world.CreateObject("TilePool", &shaker).AddComponent<TilePool>();
    out.fxPool = &world.CreateObject("FxPool", &shaker).AddComponent<FxPool>();
    out.scoreFontPool = &world.CreateObject("ScoreFontPool", &shaker).AddComponent<ScoreFontPool>();
    // Goal icons fly over the whole screen, so they do not shake with the board.
    out.missionPickPool = &world.CreateObject("MissionPickPool", &root).AddComponent<MissionPickPool>();

    // Made inactive so the links are in place before the board's creation steps run.
    Engine::GameObject& boardObject = world.CreateObject("GameBoard", &shaker);
    boardObject.SetActive(false);
    GameBoard& board = boardObject.AddComponent<GameBoard>();
    board.tilePool = out.tilePool;
    board.fxPool = out.fxPool;
    board.scoreFontPool = out.scoreFontPool;
    board.missionPickPool = out.missionPickPool;
    board.boardCenter = &center.transform();
    board.tilesShaker = &shaker.AddComponent<Presentation::ObjectShaker>();
    board.tileCam = &tileCam;
    board.edgePivot = &edgePivot;
    board.edgeCurvePivot = &edgeCurvePivot;
    auto& waves = world.CreateObject("SequentialExplodeSystem", &shaker).AddComponent<SequentialExplodeSystem>();
    waves.gameBoard = &board;
    board.sequentialExplodeSystem = &waves;
    board.fishFlyPool = &world.CreateObject("FishBombFlyPool", &shaker).AddComponent<FishBombFlyPool>();
    // The hole fills at once: the points float up over the falling pieces instead of an empty gap.
    board.applyGravityAsyncDelay = 0.04f;
    boardObject.SetActive(true);
    out.board = &board;
    return out;
}

}  // namespace Veldane::Game::Common
