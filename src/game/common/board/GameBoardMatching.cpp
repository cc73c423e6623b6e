// Match detection on the live board: the cell tests the hints use, the snapshot the detectors
// scan, and the search for swaps that make a match.
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {

bool IsIcedRecord(const LevelTile* record) {
    return record && (record->fwdElementType == ForwardElementType::Ice1 ||
                      record->fwdElementType == ForwardElementType::Ice2);
}

bool IsJewel(const Tile* tile) {
    return tile && tile->tileType == TileType::Jewel;
}

}  // namespace

void GameBoard::FillMatchGrid() {
    if (matchGrid.width() != level.width || matchGrid.height() != level.height)
        matchGrid.Resize(level.width, level.height);
    const int w = level.width;
    const int have = static_cast<int>(newTiles.size());
    Tile* const* tiles = newTiles.data();
    const std::unique_ptr<LevelTile>* records = level.tiles.data();
    for (int y = 0; y < level.height; ++y) {
        int key = matchGrid.KeyIndex(0, y);
        for (int i = y * w, end = i + w; i < end; ++i, ++key) {
            const Tile* tile = i < have ? tiles[i] : nullptr;
            const bool jewel = IsJewel(tile);
            matchGrid.SetCellAt(i, key, jewel, jewel ? tile->color : TileColor::None, IsIcedRecord(records[i].get()));
        }
    }
}

void GameBoard::CollectMatches(bool isPlayerMatch) {
    FillMatchGrid();
    matchFinder.CollectMatches(matchGrid, isPlayerMatch, matchList);
}

bool GameBoard::CanMatchTile(int x, int y) const {
    const Tile* tile = GetNewTile(x, y);
    return IsJewel(tile) && !IsIcedRecord(level.TileAt(x, y));
}

bool GameBoard::CanColorMatchTile(int x, int y, TileColor jewelColor) const {
    return CanMatchTile(x, y) && GetNewTile(x, y)->color == jewelColor;
}

bool GameBoard::IsSameColorTile(int x, int y, TileColor candyColor) const {
    return CanColorMatchTile(x, y, candyColor);
}

bool GameBoard::HasHorizontalMatch(int x, int y) const {
    const Tile* tile = GetNewTile(x, y);
    if (!IsJewel(tile)) return false;
    int n = 1;
    for (int i = x - 1; CanColorMatchTile(i, y, tile->color); --i) ++n;
    for (int i = x + 1; CanColorMatchTile(i, y, tile->color); ++i) ++n;
    return n >= 3;
}

bool GameBoard::HasVerticalMatch(int x, int y) const {
    const Tile* tile = GetNewTile(x, y);
    if (!IsJewel(tile)) return false;
    int n = 1;
    for (int i = y - 1; CanColorMatchTile(x, i, tile->color); --i) ++n;
    for (int i = y + 1; CanColorMatchTile(x, i, tile->color); ++i) ++n;
    return n >= 3;
}

bool GameBoard::HasSquareMatch(int x, int y) const {
    const Tile* tile = GetNewTile(x, y);
    if (!IsJewel(tile) || tile->color == TileColor::None) return false;
    const TileColor c = tile->color;
    static constexpr int kCorners[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& d : kCorners)
        if (IsSameColorTile(x + d[0], y, c) && IsSameColorTile(x, y + d[1], c) &&
            IsSameColorTile(x + d[0], y + d[1], c))
            return true;
    return false;
}

bool GameBoard::HasMatch(int x, int y) const {
    return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y) || HasSquareMatch(x, y);
}

void GameBoard::RefreshPossibleSwaps() {
    // The search asks each cell for its piece, the piece's kind and colour, ice and whether it
    // can move; after a settle or a turn end that changed none of these it would find the same
    // swaps again. The match grid is filled from the same reads: exchanging two cells of it and
    // asking it is the same as exchanging the pieces on the board and asking the board.
    const size_t n = newTiles.empty() ? 0 : static_cast<size_t>(CellCount());
    bool unchanged = swapSearchValid && swapSearchCells.size() == n;
    swapSearchCells.resize(n);
    swapSearchMovable.resize(n);
    MatchGrid& g = matchGrid;
    if (g.width() != level.width || g.height() != level.height) g.Resize(level.width, level.height);
    const size_t haveRecords = level.tiles.size();
    const int w = level.width, h = level.height;
    for (int y = 0; y < h && n; ++y) {
        int key = g.KeyIndex(0, y);
        for (int i = y * w, end = i + w; i < end; ++i, ++key) {
            const size_t c = static_cast<size_t>(i);
            const Tile* t = newTiles[c];
            const LevelTile* record = c < haveRecords ? level.tiles[c].get() : nullptr;
            SwapSearchCell cell;
            if (t) {
                cell.tile = t;
                cell.color = t->color;
                cell.type = t->tileType;
            }
            cell.iced = IsIcedRecord(record);
            // As IsUnmovable asks it: no piece, a forward element, or a block that stays put.
            cell.unmovable = !t || (record && record->fwdElementType != ForwardElementType::None) ||
                             (t->tileType == TileType::SpecialBlock && static_cast<const SpecialBlock*>(t)->IsUnmovable());
            const bool jewel = t && cell.type == TileType::Jewel;
            g.SetCellAt(i, key, jewel, jewel ? cell.color : TileColor::None, cell.iced);
            swapSearchMovable[c] = !cell.unmovable;
            if (!(cell == swapSearchCells[c])) {
                unchanged = false;
                swapSearchCells[c] = cell;
            }
        }
    }
    if (unchanged) return;
    swapSearchValid = true;
    possibleSwaps.clear();
    swapSearchPairs.assign(n, 0);
    swapSearchListed = 0;
    if (!n) return;
    swapFinder.Find(g, swapSearchMovable.data(), swapSearchPairs);
    // Listed in reading order, each cell's pair to the right before the one below.
    for (size_t c = 0; c < n; ++c) {
        const uint8_t pairs = swapSearchPairs[c];
        if (!pairs) continue;
        Engine::GameObject* here = &newTiles[c]->Object();
        if (pairs & kSwapRight) possibleSwaps.push_back({here, &newTiles[c + 1]->Object()});
        if (pairs & kSwapDown) possibleSwaps.push_back({here, &newTiles[c + static_cast<size_t>(w)]->Object()});
    }
    swapSearchListed = possibleSwaps.size();
}

const uint8_t* BoardMatchState::CurrentSwapPairs(const std::vector<Tile*>& tiles) const {
    const size_t n = swapSearchCells.size();
    if (!swapSearchValid || n == 0 || tiles.size() < n || swapSearchPairs.size() != n) return nullptr;
    if (possibleSwaps.size() != swapSearchListed) return nullptr;
    for (size_t c = 0; c < n; ++c)
        if (swapSearchCells[c].tile != tiles[c]) return nullptr;
    return swapSearchPairs.data();
}

bool GameBoard::IsPossibleSwap(const Tile* a, const Tile* b) const {
    if (!a || !b) return false;
    for (const Swap& s : possibleSwaps) {
        if ((s.tileA == &a->Object() && s.tileB == &b->Object()) ||
            (s.tileA == &b->Object() && s.tileB == &a->Object()))
            return true;
    }
    return false;
}

}  // namespace Veldane::Game::Common
