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
    const size_t have = newTiles.size();
    const std::unique_ptr<LevelTile>* records = level.tiles.data();
    for (int y = 0; y < level.height; ++y) {
        int key = matchGrid.KeyIndex(0, y);
        for (int i = y * w, end = i + w; i < end; ++i, ++key) {
            const size_t c = static_cast<size_t>(i);
            const Tile* tile = c < have ? newTiles[c] : nullptr;
            const bool jewel = IsJewel(tile);
            matchGrid.SetCellAt(i, key, jewel, jewel ? tile->color : TileColor::None, IsIcedRecord(records[c].get()));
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
    // swaps again.
    const size_t n = newTiles.empty() ? 0 : static_cast<size_t>(CellCount());
    bool unchanged = swapSearchValid && swapSearchCells.size() == n;
    swapSearchCells.resize(n);
    const size_t haveRecords = level.tiles.size();
    for (size_t i = 0; i < n; ++i) {
        const Tile* t = newTiles[i];
        const LevelTile* record = i < haveRecords ? level.tiles[i].get() : nullptr;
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
        if (!(cell == swapSearchCells[i])) {
            unchanged = false;
            swapSearchCells[i] = cell;
        }
    }
    if (unchanged) return;
    swapSearchValid = true;
    possibleSwaps.clear();
    if (newTiles.empty()) return;
    // Exchanging two cells of the snapshot and asking it is the same as exchanging the pieces on
    // the board and asking the board, without touching the cells. The snapshot is what
    // FillMatchGrid would read, taken from the cells just read.
    MatchGrid& g = matchGrid;
    if (g.width() != level.width || g.height() != level.height) g.Resize(level.width, level.height);
    const int w = level.width, h = level.height;
    const SwapSearchCell* cells = swapSearchCells.data();
    for (int y = 0; y < h; ++y) {
        int key = g.KeyIndex(0, y);
        for (int i = y * w, end = i + w; i < end; ++i, ++key) {
            const SwapSearchCell& c = cells[i];
            const bool jewel = c.tile && c.type == TileType::Jewel;
            g.SetCellAt(i, key, jewel, jewel ? c.color : TileColor::None, c.iced);
        }
    }
    // The cells just read say what can move: an empty cell is unmovable too.
    const int stride = g.keyStride();
    for (int y = 0; y < h; ++y) {
        int k = g.KeyIndex(0, y);
        for (int x = 0; x < w; ++x, ++k) {
            const int i = x + y * w;
            if (cells[i].unmovable) continue;
            Tile* t = newTiles[static_cast<size_t>(i)];
            if (x < w - 1 && !cells[i + 1].unmovable && g.ExchangeMakesMatchAt(i, k, i + 1, k + 1))
                possibleSwaps.push_back({&t->Object(), &newTiles[static_cast<size_t>(i + 1)]->Object()});
            if (y < h - 1 && !cells[i + w].unmovable && g.ExchangeMakesMatchAt(i, k, i + w, k + stride))
                possibleSwaps.push_back({&t->Object(), &newTiles[static_cast<size_t>(i + w)]->Object()});
        }
    }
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
