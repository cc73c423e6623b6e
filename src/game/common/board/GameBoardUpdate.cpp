// The board's per-frame step: it advances every tile's motion itself, so no tween is made per fall.
#include <cassert>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

void GameBoard::Update() {
    if (canSkipAward) CheckSkipAward();
    if (!currentlyAwarding) TickPickMissionTweenTime(world().time().deltaTime);
    CheckGravtyAsync();
    CheckFishAsync();
    TileUpdate(world().time().deltaTime);
}

void GameBoard::TileUpdate(float frameTime) {
    deltaTime = frameTime;
#ifndef NDEBUG
    assert(Tile::MovingCount() >= 0);
    if (Tile::MovingCount() == 0)
        for (const Tile* tile : newTiles) assert(!tile || !tile->IsMoving());
#endif
    // By index: a callback may change what a cell holds, never how many cells there are. With
    // no tile moving anywhere there is nothing to advance.
    const size_t n = Tile::MovingCount() > 0 ? newTiles.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        Tile* tile = newTiles[i];
        // A still tile has nothing to advance; its own flags say so without a look at its object.
        if (!tile || !tile->IsMoving() || !tile->IsActiveSelf()) continue;
        if (tile->isFadeUp()) tile->TickFadeUp(frameTime);
        tile->KeepDropStart(frameTime);
        if (tile->IsDrop()) tile->TickDrop(frameTime);
        if (tile->isSwap()) tile->TickSwap(frameTime);
    }
    for (size_t i = 0; i < holeDropTileList.size();) {
        Tile* tile = holeDropTileList[i];
        if (tile->isFadeDown() && tile->TickFadeDown(frameTime)) {
            tile->ResetDrop();
            if (auto* marker = tile->Object().GetComponent<Core::PooledObject>()) marker->ReturnObject();
            holeDropTileList.erase(holeDropTileList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;  // the next entry moved into this place
        }
        if (tile->IsDrop()) tile->TickDrop(frameTime);
        ++i;
    }
}

bool GameBoard::IsSettled() const {
    if (waitGravity || currentlySwapping || !holeDropTileList.empty()) return false;
    if (explodedSpecialJewelCount > 0 || fishMoveCount > 0 || runningColorbombCount > 0) return false;
    if (crashLineExplosionCount > 0 || !fishDataList.empty()) return false;  // a band or a fish about to start
    const Engine::RoutineScheduler& routines = world().routines();
    if (routines.IsRunning(gravityRoutine) || routines.IsRunning(completeMatchAsync)) return false;
    for (const Tile* tile : newTiles) {
        if (!tile) continue;
        if (tile->IsDropOrKeep() || tile->isSwap() || tile->isFadeUp() || tile->isFadeDown()) return false;
        if (tile->tweenState == Tile::eTweenState::Drop || tile->tweenState == Tile::eTweenState::Explode) return false;
    }
    return true;
}

}  // namespace Veldane::Game::Common
