// The board's per-frame step: it advances every tile's motion itself, so no tween is made per fall.
#include <bit>
#include <cassert>
#include <cstdint>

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

namespace {
// Cells of boards up to this size are found by the moving pieces' locations; larger ones are
// walked cell by cell.
constexpr size_t kMarkWords = 4;

struct MovingCells {
    uint64_t words[kMarkWords] = {};
    // Marks the cell of every moving piece of the thread that lies on a board of this shape: at
    // every point where the step looks, a piece stands in the cell of its location.
    void Mark(int width, size_t cells) {
        for (uint64_t& w : words) w = 0;
        for (const Tile* t : Tile::Movers()) {
            if (t->x < 0 || t->x >= width || t->y < 0) continue;
            const size_t c = static_cast<size_t>(t->x) + static_cast<size_t>(t->y) * static_cast<size_t>(width);
            if (c < cells) words[c / 64] |= uint64_t{1} << (c % 64);
        }
    }
    // The first marked cell at or after `from`, or `cells`.
    size_t Next(size_t from, size_t cells) const {
        for (size_t w = from / 64; w < kMarkWords && w * 64 < cells; ++w) {
            uint64_t bits = words[w];
            if (w == from / 64) bits &= ~uint64_t{0} << (from % 64);
            if (bits) {
                const size_t c = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                return c < cells ? c : cells;
            }
        }
        return cells;
    }
};
}  // namespace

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
    const bool marked = n <= kMarkWords * 64;
    // In cell order, as a walk over every cell would go, but only over the cells of moving
    // pieces; they are marked again whenever a piece starts moving or moves to another cell.
    MovingCells cells;
    uint32_t markedAt = Tile::MoversChanged();
    if (marked && n > 0) cells.Mark(level.width, n);
    for (size_t next = 0; next < n;) {
        const size_t i = marked ? cells.Next(next, n) : next;
#ifndef NDEBUG
        // Every cell passed over holds nothing a walk over every cell would have advanced.
        for (size_t k = next; k < i; ++k) assert(!newTiles[k] || !newTiles[k]->IsMoving() || !newTiles[k]->IsActiveSelf());
#endif
        if (i >= n) break;
        next = i + 1;
        Tile* tile = newTiles[i];
        // A still tile has nothing to advance; its own flags say so without a look at its object.
        if (!tile || !tile->IsMoving() || !tile->IsActiveSelf()) continue;
        if (tile->isFadeUp()) tile->TickFadeUp(frameTime);
        tile->KeepDropStart(frameTime);
        if (tile->IsDrop()) tile->TickDrop(frameTime);
        if (tile->isSwap()) tile->TickSwap(frameTime);
        if (marked && Tile::MoversChanged() != markedAt) {
            markedAt = Tile::MoversChanged();
            cells.Mark(level.width, n);
        }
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
    // With no piece of the thread moving, no cell holds a falling, waiting, swapping or fading-in
    // one; only fading out and the landing and bursting steps are left to ask each piece.
    const bool anyMoving = Tile::MovingCount() > 0;
    for (const Tile* tile : newTiles) {
        if (!tile) continue;
        assert(anyMoving || !tile->IsMoving());
        if (anyMoving && (tile->IsDropOrKeep() || tile->isSwap() || tile->isFadeUp())) return false;
        if (tile->isFadeDown()) return false;
        if (tile->tweenState == Tile::eTweenState::Drop || tile->tweenState == Tile::eTweenState::Explode) return false;
    }
    return true;
}

}  // namespace Veldane::Game::Common
