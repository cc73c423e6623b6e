// Cell-level questions the other board rules ask.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/SpecialBlock.h"

namespace Veldane::Game::Common {

namespace {
// A cell without a record counts as having no forward element.
bool HasForwardElement(const LevelTile* record) {
    return record && record->fwdElementType != ForwardElementType::None;
}
}  // namespace

// Cells are stored row by row: on a board 9 wide, (2, 3) is index 29. The null for a cell off the
// board is also what stops the run counts in HasHorizontalMatch and HasVerticalMatch at the edge.
Tile* GameBoard::GetNewTile(int x, int y) const {
    if (!CerifyTileIndex(x, y) || newTiles.empty()) return nullptr;
    return newTiles[static_cast<size_t>(x + y * level.width)];
}

// Replaces the pointer only. A tile that was in the cell is not returned to its pool, so the
// caller must deal with it.
void GameBoard::SetNewTile(Tile* tile, int x, int y) {
    if (!CerifyTileIndex(x, y) || newTiles.empty()) return;
    newTiles[static_cast<size_t>(x + y * level.width)] = tile;
}

// Only the two ice kinds hide the tile; under any other forward element it is still returned.
Tile* GameBoard::GetTileExceptIce(int x, int y) const {
    Tile* tile = GetNewTile(x, y);
    if (!tile) return nullptr;
    const ForwardElementType forward = level.TileAt(x, y) ? level.TileAt(x, y)->fwdElementType : ForwardElementType::None;
    return forward == ForwardElementType::Ice1 || forward == ForwardElementType::Ice2 ? nullptr : tile;
}

// Centres the grid on x = 0, with rows going down as y grows. Nine columns of width 1 put column 0
// at -4 and column 8 at 4.
Engine::Vec2 GameBoard::ComputeTilePosition(int x, int y) const {
    const float centreY = boardCenter ? boardCenter->position().y : 0.0f;
    return {tileW * static_cast<float>(x) - tileW * static_cast<float>(level.width - 1) / 2.0f,
            -tileH * static_cast<float>(y) + tileH * static_cast<float>(level.height - 1) / 2.0f + centreY};
}

bool GameBoard::GetTileIndexCurrentMousePos(int& tileIndex) const {
    tileIndex = -1;
    if (!tileCam) return false;
    return GetTileIndexAtWorld(tileCam->ScreenToWorld(world().input().pointerPosition()), tileIndex);
}

// Works back from a world point to a cell. The added half tile makes a cell reach from edge to
// edge: with halfWidth 4 and tileW 1, x = -4 gives 0.5, which truncates to column 0. On failure
// tileIndex stays -1.
bool GameBoard::GetTileIndexAtWorld(Engine::Vec2 p, int& tileIndex) const {
    tileIndex = -1;
    // Guards the divisions below while the tile size is not set.
    if (tileW <= 0.0f || tileH <= 0.0f) return false;
    const float centreY = boardCenter ? boardCenter->position().y : 0.0f;
    const float column = (p.x + halfWidth + tileW / 2.0f) / tileW;
    const float row = (halfHeight + centreY - p.y + tileH / 2.0f) / tileH;
    // Compared as real numbers first: truncation alone would put -0.5 into column 0.
    if (column < 0.0f || row < 0.0f) return false;
    const int c = static_cast<int>(column);
    const int r = static_cast<int>(row);
    if (c >= level.width || r >= level.height) return false;
    tileIndex = c + r * level.width;
    return true;
}

// RefreshPossibleSwaps repeats this test inline for speed, so a new reason not to move must be
// added in both places.
bool GameBoard::IsUnmovable(int index) const {
    if (index < 0 || index >= CellCount() || newTiles.empty()) return true;  // nothing there to move
    if (HasForwardElement(level.tiles[static_cast<size_t>(index)].get())) return true;
    const Tile* tile = newTiles[static_cast<size_t>(index)];
    if (!tile) return true;
    // The kind group says which class it is; no cast search on this often-asked question.
    return tile->tileType == TileType::SpecialBlock && static_cast<const SpecialBlock*>(tile)->IsUnmovable();
}

// Same order of tests as IsUnmovable, but a special block answers for falling separately from
// swapping.
bool GameBoard::IsUndroppable(int index) const {
    if (index < 0 || index >= CellCount() || newTiles.empty()) return true;
    if (HasForwardElement(level.tiles[static_cast<size_t>(index)].get())) return true;
    const Tile* tile = newTiles[static_cast<size_t>(index)];
    if (!tile) return true;
    return tile->tileType == TileType::SpecialBlock && static_cast<const SpecialBlock*>(tile)->IsUndroppable();
}

// Up is y - 1, because row 0 is the top. A direction outside the four cases gives true as long as
// the cell itself is on the board.
bool GameBoard::IsNeighborTile(int x, int y, Define::eDir dir) const {
    if (!CerifyTileIndex(x, y)) return false;
    int nx = x, ny = y;
    switch (dir) {
        case Define::eDir::Up: ny = y - 1; break;
        case Define::eDir::Left: nx = x - 1; break;
        case Define::eDir::Down: ny = y + 1; break;
        case Define::eDir::Right: nx = x + 1; break;
        default: return true;
    }
    if (!CerifyTileIndex(nx, ny)) return false;
    return !IsHole(nx + ny * level.width);
}

// An index off the board or a cell without a record is not a hole, so callers must check the
// bounds themselves where that matters.
bool GameBoard::IsHole(int index) const {
    if (index < 0 || index >= static_cast<int>(level.tiles.size())) return false;
    const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
    return record && record->IsHole();
}

}  // namespace Veldane::Game::Common
