// Gravity: the routine that runs after every resolution, its vertical, hole and side passes, and
// the landing callbacks. Tiles move through their own drop state, advanced by the board's
// per-frame update; the refill is in GameBoardRefill.cpp, what follows a settle in
// GameBoardCascade.cpp.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {

// Stores `tile` in cell `index`; a piece still referenced there finishes its drop and goes back
// to its pool first.
// A colour bomb that went off stays in its cell, hidden, until its sequence clears the cell;
// gravity treats it as a piece that cannot fall.
bool Frozen(const Tile* tile) {
    return tile && !tile->IsActiveSelf();
}

// Whether the board holds a piece the turn's end may change: a block (crystals, sea shells) or
// a random jewel. These are exactly the pieces the end-of-turn passes look at.
bool HoldsTurnEndPieces(const std::vector<Tile*>& tiles) {
    constexpr uint8_t changing = Tile::kSpecialBlockClass | Tile::kRandomJewelClass;
    return std::any_of(tiles.begin(), tiles.end(), [](const Tile* t) { return t && (t->classBits & changing); });
}

void PutInCell(GameBoard& board, Tile* tile, int index) {
    Tile*& slot = board.newTiles[static_cast<size_t>(index)];
    if (slot && slot != tile) board.ReturnTile(*slot);
    slot = tile;
}

}  // namespace

Engine::Routine GameBoard::ApplyGravityAsync(float delay) {
    inputLocked = true;
    ++gravityIndex;
    while (explodedSpecialJewelCount > 0 || fishMoveCount > 0) co_await Engine::NextFrame{};

    twoStepTileList.clear();
    HandleCreateSpecialJewel();
    ShowTileScores(true);
    if (applyGravityAsyncDelay > 0.0f) co_await Engine::WaitSeconds{applyGravityAsyncDelay};
    ClearSuggestedMatch();
    if (suggestedMatchRoutine) {
        StopRoutine(suggestedMatchRoutine);
        suggestedMatchRoutine = {};
    }
    co_await Engine::WaitSeconds{delay};

    // Each repetition: one vertical pass (with refill and side pass), one frame, one hole pass,
    // one frame.
    for (;;) {
        isNeedDropCheck = false;
        hasDropTweenTile = false;
        CorApplyGravity();
        co_await Engine::NextFrame{};
        CorHoleGravity();
        co_await Engine::NextFrame{};
        if (isNeedDropCheck) PlayKeepSounds();
        const bool settled = !hasDropTweenTile && !isNeedDropCheck && !hasVerticalDrop && !hasSideDrop &&
                             tileDropTweenMoveCount <= 0 && fishMoveCount <= 0;
        if (settled) break;
        co_await Engine::NextFrame{};
    }

    PlayKeepSounds();
    // Tiles hang under the shaker, so their cells are local to it: a shake still running moves
    // them as one and putting each exactly on its cell is right either way.
    PlaceTilesOnCells();
    co_await Engine::WaitSeconds{sstvtConst.afterDropDelay};

    // --- after the board has settled: a cascade, the end-of-turn changes, or the turn end ---
    // The swaps are searched only on the board a turn ends with: a cascade's board changes
    // before anyone can ask (input stays locked and the hint waits for the turn's end), so a
    // search there would be thrown away.
    bool turnOver = false;
    if (!HandleMatches(false)) {
        if (isDoneOnEndTurn) {
            RefreshPossibleSwaps();
            turnOver = true;
        } else {
            isDoneOnEndTurn = true;
            if (isPerformed) {
                // Most boards hold none of the pieces these change; then each would find nothing
                // to change, and the counts are all nothing without their passes.
                if (HoldsTurnEndPieces(newTiles)) {
                    if (!currentlyAwarding)
                        co_await ChangeRandomJewel();
                    else
                        endTurnRandomJewels = 0;
                    TakeOffCrystals();
                    ChangeSeaShell();
                } else {
                    if (!currentlyAwarding) consecutiveCascades = 0;
                    endTurnRandomJewels = endTurnCrystalsOff = endTurnShellsSwitched = 0;
                }
                isPerformed = false;
                if (trace)
                    trace->OnEndOfTurnChanges(endTurnRandomJewels, endTurnCrystalsOff, endTurnShellsSwitched);
            }
            co_await Engine::WaitSeconds{sstvtConst.afterDropDelay};
            if (!HandleMatches(false)) {
                RefreshPossibleSwaps();
                turnOver = true;
            }
        }
    }
    if (CheckCollectables()) {
        ApplyGravity();
    } else if (turnOver && fishMoveCount <= 0 && runningColorbombCount <= 0 && !completeMatchAsync) {
        completeMatchAsync = StartRoutine(CompleteMatchAsync());
    }
    --gravityIndex;
    gravityRoutine = {};
}

void GameBoard::StartVerticalFall(Tile* tile, int from, int destination) {
    ++tileDropTweenMoveCount;
    tile->StopDropween();
    tile->StartDropNew(GetTilePosition(destination), sstvtConst.gravity, true, standardDropCallback);
    tile->y = destination / level.width;
    if (from != destination) newTiles[static_cast<size_t>(from)] = nullptr;
}

void GameBoard::SendThroughHole(Tile* tile, int index, int lastHole, int destination) {
    Tile* clone = CreateTile_InGame(*tile);
    if (clone) {
        clone->board = this;
        clone->x = index % level.width;
        clone->y = destination / level.width;
        clone->ResetDrop();
        clone->SetPosition(GetTilePosition(lastHole));
        clone->StartFadeUp(GetTilePosition(lastHole).y, tileFadeSpeed);
        // The clone comes out of the gap's lower edge, the piece sinks into its upper edge.
        const float boardBottom = GetTilePosition(0, level.height - 1).y - tileH * 0.5f;
        clone->SetClip(true, BoardClip(boardBottom, GetTilePosition(lastHole).y - tileH * 0.5f));
        if (tile->tileType == TileType::Collectable)
            for (Tile*& c : collectables)
                if (c == tile) c = clone;
        PutInCell(*this, clone, destination);
    }
    newTiles[static_cast<size_t>(index)] = nullptr;
    // The piece sinks into the gap and fades there; its clone comes out below.
    tile->ResetDrop();
    tile->SetClip(true, BoardClip(GetTilePosition(index).y - tileH * 0.5f, GetTilePosition(0, 0).y + tileH * 0.5f));
    tile->StartFadeDown(GetTilePosition(index).y, tileFadeSpeed);
    tile->StartDropNew(GetTilePosition(index + level.width), sstvtConst.gravity, true, nullptr);
    holeDropTileList.push_back(tile);
    if (clone) StartVerticalFall(clone, index, destination);
}

void GameBoard::RefreshHoleMask() {
    if (holeMaskHeld) return;  // the pass that holds it read it already, and nothing came between
    const size_t n = static_cast<size_t>(CellCount());
    const size_t have = std::min(n, level.tiles.size());
    const std::unique_ptr<LevelTile>* records = level.tiles.data();
    // Nearly always every record is the one read last time: one compare of the list. A list
    // with an empty record is read again below (an empty record has no identity to keep).
    static_assert(sizeof(std::unique_ptr<LevelTile>) == sizeof(const LevelTile*));
    if (holeMaskWhole && have == n && holeMask.size() == n && holeMaskRecords.size() == n &&
        holeRimsWidth == level.width && std::memcmp(records, holeMaskRecords.data(), n * sizeof(const LevelTile*)) == 0)
        return;
    // The rims follow the mask: found again when a cell changed or the board is another.
    bool changed = holeMask.size() != n || holeRimsWidth != level.width;
    holeMask.resize(n);
    holeMaskRecords.resize(n, nullptr);
    auto readHole = [&](size_t i) {
        const uint8_t hole = IsHole(static_cast<int>(i)) ? 1 : 0;
        changed = changed || holeMask[i] != hole;
        holeMask[i] = hole;
    };
    // Read again only from a record that is not the one read last time (a new level, a test's
    // edit): the same record is the same hole.
    const LevelTile** read = holeMaskRecords.data();
    for (size_t i = 0; i < have; ++i) {
        const LevelTile* record = records[i].get();
        if (record && record == read[i]) continue;
        read[i] = record;
        readHole(i);
    }
    for (size_t i = have; i < n; ++i) {
        holeMaskRecords[i] = nullptr;
        readHole(i);
    }
    holeMaskWhole = have == n && std::find(read, read + n, nullptr) == read + n;
    if (!changed) return;
    // The rims in the order the hole pass visits its cells.
    const int w = level.width, h = level.height;
    holeRims.clear();
    for (int x = 0; x < w; ++x)
        for (int y = h - 2; y >= 0; --y)
            if (!holeMask[static_cast<size_t>(x + y * w)] && holeMask[static_cast<size_t>(x + (y + 1) * w)])
                holeRims.push_back(x + y * w);
    holeRimsWidth = level.width;
}

bool GameBoard::HasFreeCell() const {
    // Every cell the mask covers; a board without newTiles has nothing to move.
    const size_t n = std::min(holeMask.size(), newTiles.size());
    Tile* const* tiles = newTiles.data();
    for (Tile* const* t = tiles; (t = std::find(t, tiles + n, nullptr)) != tiles + n; ++t)
        if (!holeMask[static_cast<size_t>(t - tiles)]) return true;
    return false;
}

void GameBoard::CorApplyGravity() {
    RefreshHoleMask();
    hasVerticalDrop = false;
    const int w = level.width, h = level.height;
    // A piece falls only into a free cell below it: on a full board (the pass after every
    // landing) there is nothing to look at.
    const int columns = HasFreeCell() ? w : 0;
    for (int x = 0; x < columns; ++x) {
        // Nothing at or under a column's lowest free cell can fall, and the pass only ever changes
        // the cells under the one it is at: start just over that cell, or skip a full column.
        int lowestFree = h - 1;
        while (lowestFree >= 0 && (Hole(x + lowestFree * w) || newTiles[static_cast<size_t>(x + lowestFree * w)]))
            --lowestFree;
        for (int y = lowestFree - 1; y >= 0; --y) {
            const int i = x + y * w;
            // Cheap questions first (all of them only ask): most cells hold a piece resting on
            // another, and an empty cell cannot fall.
            Tile* t = newTiles[static_cast<size_t>(i)];
            if (!t || (!Hole(i + w) && newTiles[static_cast<size_t>(i + w)])) continue;
            if (Hole(i) || IsUndroppable(i)) continue;
            if (t->IsDrop() || t->isKeepDrop || Frozen(t)) continue;
            const bool throughHole = Hole(i + w) && t->tweenState == Tile::eTweenState::None;
            int lastHole = -1;
            if (throughHole)
                for (int r = y + 1; r < h && Hole(x + r * w); ++r) lastHole = x + r * w;
            int destination = -1;
            for (int r = y + 1; r < h; ++r) {
                const int j = x + r * w;
                if (Hole(j)) {
                    if (throughHole) continue;
                    break;
                }
                if (newTiles[static_cast<size_t>(j)]) break;
                destination = j;
            }
            if (destination < 0) continue;
            hasVerticalDrop = true;
            if (throughHole) {
                SendThroughHole(t, i, lastHole, destination);
            } else {
                PutInCell(*this, t, destination);
                StartVerticalFall(t, i, destination);
            }
        }
    }
    // The refill and the side pass ask for the mask again; no level edit can come in between.
    holeMaskHeld = true;
    CorCheckCreateTileDrop();
    ApplySideGravity();
    holeMaskHeld = false;
}

void GameBoard::CorHoleGravity() {
    RefreshHoleMask();
    const int w = level.width, h = level.height;
    // Only a piece right over a hole goes through one, so only the rims are visited for that, in
    // the order of a walk over the board. A move changes only its own column at and under its
    // cell (cells the walk has passed, left without a piece still landing), so whether a piece
    // still plays its landing can be asked afterwards, and the first such piece tells it.
    for (const int i : holeRims) {
        const int x = i % w, y = i / w;
        Tile* t = newTiles[static_cast<size_t>(i)];
        if (!t || t->tweenState != Tile::eTweenState::None) continue;
        if (IsUndroppable(i) || t->IsDrop() || t->isKeepDrop || Frozen(t)) continue;
        int lastHole = -1;
        for (int r = y + 1; r < h && Hole(x + r * w); ++r) lastHole = x + r * w;
        int destination = -1;
        for (int r = y + 1; r < h; ++r) {
            const int j = x + r * w;
            if (Hole(j)) continue;
            if (newTiles[static_cast<size_t>(j)]) break;
            destination = j;
        }
        if (destination < 0) continue;
        hasVerticalDrop = true;
        SendThroughHole(t, i, lastHole, destination);
    }
    const int above = w * (h - 1);
    for (int i = 0; i < above; ++i) {
        const Tile* t = newTiles[static_cast<size_t>(i)];
        if (!t || t->tweenState != Tile::eTweenState::Drop) continue;
        if (Hole(i) || IsUndroppable(i) || t->IsDrop() || t->isKeepDrop || Frozen(t)) continue;
        hasDropTweenTile = true;
        return;
    }
}

void GameBoard::ApplySideGravity() {
    RefreshHoleMask();
    hasSideDrop = false;
    const int w = level.width, h = level.height;
    // With no free cell anywhere (as after nearly every refill) no cell acts.
    if (!HasFreeCell()) return;
    // A slide needs a free cell diagonally below; the free cells, a row of columns to a word, tell
    // which cells may slide at all. A slide from column x frees cells only in column x, read again
    // once the column is done, and fills one cell, which the full questions below see as taken.
    const bool bits = w <= 64;
    auto readColumn = [&](int x) {
        const uint64_t bit = uint64_t{1} << x;
        for (int y = 0; y < h; ++y) {
            const int i = x + y * w;
            uint64_t& row = freeCellBits[static_cast<size_t>(y)];
            row = !newTiles[static_cast<size_t>(i)] && !Hole(i) ? row | bit : row & ~bit;
        }
    };
    if (bits) {
        freeCellBits.assign(static_cast<size_t>(std::max(h, 0)), 0);
        for (int i = 0; i < w * h; ++i)
            if (!newTiles[static_cast<size_t>(i)] && !Hole(i)) freeCellBits[static_cast<size_t>(i / w)] |= uint64_t{1} << (i % w);
    }
    // Whether the cell diagonally below (x, y) in column tx can take no piece.
    auto blockedBelow = [&](int tx, int y) {
        if (tx < 0 || tx >= w) return true;
        const int j = tx + (y + 1) * w;
        return Hole(j) || newTiles[static_cast<size_t>(j)] != nullptr;
    };
    for (int x = 0; x < w; ++x) {
        // The columns on either side, as bits of a row.
        const uint64_t sides = (x > 0 ? uint64_t{1} << (x - 1) : 0) | (x + 1 < w ? uint64_t{1} << (x + 1) : 0);
        bool slid = false;
        for (int y = h - 2; y >= 0; --y) {
            if (bits && !(freeCellBits[static_cast<size_t>(y + 1)] & sides)) {
                // The bits may call a taken cell free, never a free one taken.
                assert(blockedBelow(x - 1, y) && blockedBelow(x + 1, y));
                continue;
            }
            const int i = x + y * w;
            // Cheap questions first: most cells hold a still piece with no free cell below it.
            Tile* t = newTiles[static_cast<size_t>(i)];
            if (!t) continue;
            if (blockedBelow(x - 1, y) && blockedBelow(x + 1, y)) continue;  // no diagonal cell is free
            if (Hole(i) || t->IsDropOrKeep() || IsUndroppable(i) || Frozen(t)) continue;
            // Is a diagonal slide coming down this column from above? Asked only when a diagonal
            // cell is free.
            auto sideMoverAbove = [&] {
                for (int a = y - 1; a >= 0; --a) {
                    const int j = x + a * w;
                    if (Hole(j)) break;
                    const Tile* above = newTiles[static_cast<size_t>(j)];
                    if (!above) continue;
                    if (IsUndroppable(j) || Frozen(above)) break;
                    if (above->IsDrop() && !above->isVerticalOrSide()) return true;
                }
                return false;
            };
            auto freeTarget = [&](int tx, int ty) {
                if (tx < 0 || tx >= w) return false;
                const int j = tx + ty * w;
                return !Hole(j) && !newTiles[static_cast<size_t>(j)] && !CheckSideDrop(tx, ty);
            };
            auto neighbourEmpty = [&](int nx) { return !newTiles[static_cast<size_t>(nx + y * w)]; };
            int targetX = -1;
            if (freeTarget(x - 1, y + 1)) {
                if (!(neighbourEmpty(x - 1) && sideMoverAbove())) targetX = x - 1;
            } else if (freeTarget(x + 1, y + 1)) {
                if (!(neighbourEmpty(x + 1) && sideMoverAbove())) targetX = x + 1;
            }
            if (targetX < 0) continue;
            RunSideDrop(targetX, y + 1, t, i);
            FillSideTilePlace(x, y, i);
            slid = true;
        }
        if (bits && slid) readColumn(x);
    }
}

bool GameBoard::CheckSideDrop(int sideX, int sideY) const {
    const int w = level.width;
    bool afterHole = false;
    for (int a = sideY - 1; a >= 0; --a) {
        const int j = sideX + a * w;
        const Tile* t = newTiles[static_cast<size_t>(j)];
        if (!afterHole) {
            if (Hole(j)) {
                afterHole = true;
                continue;
            }
            if (!t) continue;
            return t->IsDropOrKeep();
        }
        if (Hole(j)) continue;
        if (!t) return true;
        return !IsUndroppable(j) && !Frozen(t);
    }
    return false;
}

void GameBoard::RunSideDrop(int sideX, int sideY, Tile* tile, int index) {
    const int target = sideX + sideY * level.width;
    tile->SetLocation(sideX, sideY);
    PutInCell(*this, tile, target);
    newTiles[static_cast<size_t>(index)] = nullptr;
    ++tileDropTweenMoveCount;
    tile->StopDropween();
    hasSideDrop = true;
    tile->StartDropNew(GetTilePosition(target), sstvtConst.gravity, false, sideDropCallback);
}

void GameBoard::FillSideTilePlace(int x, int y, int /*index*/) {
    const int w = level.width;
    for (int a = y - 1; a >= 0; --a) {
        const int j = x + a * w;
        if (Hole(j)) break;
        Tile* t = newTiles[static_cast<size_t>(j)];
        if (!t) continue;
        if (IsUndroppable(j) || Frozen(t)) break;
        const int below = j + w;
        if (t->IsDropOrKeep()) {
            t->targetPosition = GetTilePosition(below);
            PutInCell(*this, t, below);
        } else {
            PutInCell(*this, t, below);
            hasVerticalDrop = true;
            ++tileDropTweenMoveCount;
            t->StopDropween();
            t->StartDropNew(GetTilePosition(below), sstvtConst.gravity, true, standardDropCallback);
        }
        t->SetLocation(x, a + 1);
        newTiles[static_cast<size_t>(j)] = nullptr;
    }
}

void GameBoard::OnDropComplete(Tile& tile, bool arrived) {
    if (arrived) {
        isNeedDropCheck = true;
        if (tile.IsActiveSelf()) tile.ExecuteDropTween();
    }
    --tileDropTweenMoveCount;
}

void GameBoard::OnSideDropComplete(Tile& tile, bool arrived) {
    isNeedDropCheck = true;
    --tileDropTweenMoveCount;
    if (arrived && tile.IsActiveSelf()) tile.ExecuteDropTween();
}

}  // namespace Veldane::Game::Common
