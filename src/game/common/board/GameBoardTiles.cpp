// Making pieces for cells and taking them off the board.
#include <algorithm>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/TilePool.h"

namespace Veldane::Game::Common {

// Places every active piece of newTiles at its own cell again. The target and drop speed come from
// the board the piece points to, while the shake comes from the board running the loop. Begin()
// has to come before the loop, since each ResetTile call below is handed the same placement.
void GameBoard::PlaceTilesOnCells() {
    // Putting a piece back runs no code that moves the board, so the shake is read once.
    placement.Begin();
    const Engine::Vec2 shake = ShakeOffset();
    for (Tile* tile : newTiles) {
        // Empty cells hold null, and inactive pieces are left exactly as they are.
        if (!tile || !tile->IsActiveSelf()) continue;
        const GameBoard* owner = tile->board;
        if (!owner) {
            tile->ResetTile();  // nowhere to go: only the clip is cleared
            continue;
        }
        tile->ResetTile(placement, owner->GetTilePosition(tile->x, tile->y) + shake, shake, owner->tileDropStartSpeed);
    }
}

namespace {
// Both uniform draws below call Range(6) on this table, so its length and that 6 must change
// together.
constexpr TileColor kAllColors[] = {TileColor::Blue, TileColor::Green, TileColor::Cyan,
                                    TileColor::Purple, TileColor::Red, TileColor::Yellow};

// The colour of a jewel at (x, y), None for anything else.
TileColor JewelColorAt(const GameBoard& board, int x, int y) {
    // Cells near an edge ask for coordinates off the board, such as x - 2 = -2 for x = 0, so this
    // relies on the lookup and AsJewel coping with a missing piece.
    const Tile* tile = board.GetNewTile(x, y);
    return AsJewel(tile) ? tile->color : TileColor::None;
}

// Erases the first match only and returns at once, because erase invalidates the iterator. A
// colour that is not in the list changes nothing, so several shape checks may name the same
// colour.
void RemoveOne(std::vector<TileColor>& list, TileColor color) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == color) {
            list.erase(it);
            return;
        }
    }
}
}  // namespace

// Takes an object from the pool and binds its Tile to this board and cell. It does not write the
// cell; that is left to StoreTile or the caller. Null means there was no pool, no object or no
// Tile component.
Tile* GameBoard::TakeTile(Core::ObjectPool* pool, int x, int y) {
    if (!pool) return nullptr;
    Engine::GameObject* o = pool->GetObject();
    if (!o) return nullptr;
    Tile* tile = o->GetComponent<Tile>();
    if (!tile) {
        // An object without a Tile goes straight back, otherwise the pool would lose it.
        pool->ReturnObject(*o);
        return nullptr;
    }
    tile->Initialize(*this, x, y);
    return tile;
}

void GameBoard::ReturnTile(Tile& tile) {
    // The drop is closed while the piece still belongs to the board, before its object can be
    // handed out again.
    tile.ExecuteDropComplete(false);
    if (auto* marker = tile.Object().GetComponent<Core::PooledObject>()) marker->ReturnObject();
}

// Puts a piece in a cell and returns the piece it replaces to its pool. A null tile leaves the
// cell untouched, so a failed take in the Create methods keeps the old piece.
void GameBoard::StoreTile(Tile* tile, int x, int y) {
    if (!tile || !CerifyTileIndex(x, y)) return;
    Tile* previous = GetNewTile(x, y);
    // Storing a piece in the cell it already holds must not send that same piece back to the pool.
    if (previous && previous != tile) ReturnTile(*previous);
    SetNewTile(tile, x, y);
    // Cells are numbered row by row: with width 9, cell (2, 3) is 2 + 3 * 9 = 29.
    const size_t index = static_cast<size_t>(x + y * level.width);
    if (index < tilePositions.size()) tile->SetPosition(tilePositions[index]);
}

// Makes a plain jewel whose colour avoids completing a line of three or a 2 x 2 square with the
// neighbours already there. It starts from the level's colours and strikes out each completing
// one. The piece is returned without being stored in the cell. Each branch draws one random
// number, even when there is no tilePool.
Tile* GameBoard::CreateTile_New(int x, int y) {
    // The scratch list is a member reused between calls, so its contents last only until the next
    // call.
    std::vector<TileColor>& candidates = colorScratch;
    candidates = level.availableColors;
    const TileColor l1 = JewelColorAt(*this, x - 1, y), l2 = JewelColorAt(*this, x - 2, y);
    const TileColor r1 = JewelColorAt(*this, x + 1, y), r2 = JewelColorAt(*this, x + 2, y);
    const TileColor t1 = JewelColorAt(*this, x, y - 1), t2 = JewelColorAt(*this, x, y - 2);
    const TileColor b1 = JewelColorAt(*this, x, y + 1), b2 = JewelColorAt(*this, x, y + 2);
    const TileColor none = TileColor::None;
    // Lines of three through (x, y).
    if (l1 != none && l2 == l1) RemoveOne(candidates, l1);
    // With Red at x + 1 and x + 2, a Red here would make three, so Red is struck out.
    if (r1 != none && r2 == r1) RemoveOne(candidates, r1);
    if (t1 != none && t2 == t1) RemoveOne(candidates, t1);
    if (b1 != none && b2 == b1) RemoveOne(candidates, b1);
    // Here the new piece would be the middle one, between two equal neighbours.
    if (l1 != none && l1 == r1) RemoveOne(candidates, l1);
    if (t1 != none && t1 == b1) RemoveOne(candidates, t1);
    // 2 x 2 squares.
    if (r1 != none && r1 == t1 && JewelColorAt(*this, x + 1, y - 1) == r1) RemoveOne(candidates, r1);
    // For cell (4, 4), Green at (5, 4), (4, 5) and (5, 5) leaves one corner open, so Green is
    // struck out.
    if (r1 != none && r1 == b1 && JewelColorAt(*this, x + 1, y + 1) == r1) RemoveOne(candidates, r1);
    if (l1 != none && l1 == t1 && JewelColorAt(*this, x - 1, y - 1) == l1) RemoveOne(candidates, l1);
    if (l1 != none && l1 == b1 && JewelColorAt(*this, x - 1, y + 1) == l1) RemoveOne(candidates, l1);

    TileColor color;
    if (!candidates.empty()) {
        color = candidates[static_cast<size_t>(random().Range(static_cast<int>(candidates.size())))];
    } else if (!level.availableColors.empty()) {
        // Every listed colour completes a shape here (few colours, many neighbours). A square
        // is the lesser evil: prefer a colour that makes no line of three, else any listed one.
        candidates.clear();
        for (TileColor c : level.availableColors) {
            // Only the six line cases are tested again; squares are let through on purpose.
            const bool line = (l1 == c && l2 == c) || (r1 == c && r2 == c) || (t1 == c && t2 == c) ||
                              (b1 == c && b2 == c) || (l1 == c && r1 == c) || (t1 == c && b1 == c);
            if (!line) candidates.push_back(c);
        }
        // If every colour makes a line, the full list is used, so the range passed to the draw is
        // never zero.
        const std::vector<TileColor>& from = candidates.empty() ? level.availableColors : candidates;
        color = from[static_cast<size_t>(random().Range(static_cast<int>(from.size())))];
    } else {
        color = kAllColors[random().Range(6)];  // a level that lists no colour still gets jewels
    }
    return tilePool ? TakeTile(tilePool->GetCandyPool(color), x, y) : nullptr;
}

// Ignores the neighbours, unlike CreateTile_New. A colour listed twice in the level is drawn twice
// as often.
TileColor GameBoard::GetRandomCandyColor() {
    if (level.availableColors.empty()) return kAllColors[random().Range(6)];
    return level.availableColors[static_cast<size_t>(random().Range(static_cast<int>(level.availableColors.size())))];
}

Tile* GameBoard::CreateLineJewel(int x, int y, TileColor color, LineDirection direction) {
    if (!tilePool) return nullptr;
    Tile* tile = TakeTile(tilePool->GetStripedCandyPool(direction, color), x, y);
    StoreTile(tile, x, y);
    return tile;
}

Tile* GameBoard::CreateCrash(int x, int y, TileColor color) {
    if (!tilePool) return nullptr;
    Tile* tile = TakeTile(tilePool->GetWrappedCandyPool(color), x, y);
    StoreTile(tile, x, y);
    return tile;
}

Tile* GameBoard::CreateFishBomb(int x, int y, TileColor color) {
    if (!tilePool) return nullptr;
    Tile* tile = TakeTile(tilePool->GetFishBombPool(color), x, y);
    StoreTile(tile, x, y);
    return tile;
}

Tile* GameBoard::CreateColorBomb(int x, int y) {
    if (!tilePool) return nullptr;
    Tile* tile = TakeTile(tilePool->colorBombCandyPool, x, y);
    StoreTile(tile, x, y);
    return tile;
}

// Takes a piece off the board without an effect. The cell is cleared only if it still holds this
// piece, so a newer piece stored there survives.
void GameBoard::DestroyTileNoneFX(Tile* tile) {
    if (!tile) return;
    if (GetNewTile(tile->x, tile->y) == tile) SetNewTile(nullptr, tile->x, tile->y);
    ReturnTile(*tile);
}

// Picks evenly among eligible cells by counting them, drawing one number, then walking again to
// that one. With cells 3, 7 and 12 eligible and a draw of 1, cell 7 is returned. The condition
// runs in both passes and must answer the same each time. Without an eligible cell the result is
// -1 and no number is drawn.
int GameBoard::GetRandomTileIndex(const std::function<bool(const Tile&)>& condition, int exceptIndex) {
    auto eligible = [&](size_t i) {
        const Tile* tile = newTiles[i];
        if (!tile || static_cast<int>(i) == exceptIndex) return false;
        if (tile->ClassName() == "FishBomb" || tile->ClassName() == "Unbreakable") return false;
        // Cells already listed as fish targets are passed over, so two fish do not pick the same
        // one.
        if (std::find(fishTargetIndexList.begin(), fishTargetIndexList.end(), static_cast<int>(i)) !=
            fishTargetIndexList.end())
            return false;
        return !condition || condition(*tile);
    };
    int count = 0;
    for (size_t i = 0; i < newTiles.size(); ++i)
        if (eligible(i)) ++count;
    if (count == 0) return -1;
    int pick = random().Range(count);
    for (size_t i = 0; i < newTiles.size(); ++i)
        if (eligible(i) && pick-- == 0) return static_cast<int>(i);
    return -1;
}

bool GameBoard::IsNormalJewel(const Tile* tile) {
    const auto* jewel = AsJewel(tile);
    return jewel && jewel->IsNormalJewel();
}

}  // namespace Veldane::Game::Common
