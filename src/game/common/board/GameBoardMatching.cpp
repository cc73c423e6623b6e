// Match detection on the live board: the cell tests the hints use, the snapshot the detectors
// scan, and the search for swaps that make a match.
#include "game/common/board/GameBoard.h"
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
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const size_t i = static_cast<size_t>(x + y * level.width);
            const Tile* tile = i < newTiles.size() ? newTiles[i] : nullptr;
            const bool jewel = IsJewel(tile);
            matchGrid.SetCell(x, y, jewel, jewel ? tile->color : TileColor::None,
                              IsIcedRecord(level.tiles[i].get()));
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
    for (size_t i = 0; i < n; ++i) {
        const Tile* t = newTiles[i];
        SwapSearchCell cell;
        if (t) {
            cell.tile = t;
            cell.color = t->color;
            cell.type = t->tileType;
        }
        cell.iced = i < level.tiles.size() && IsIcedRecord(level.tiles[i].get());
        cell.unmovable = IsUnmovable(static_cast<int>(i));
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
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const SwapSearchCell& c = swapSearchCells[static_cast<size_t>(x + y * level.width)];
            const bool jewel = c.tile && c.type == TileType::Jewel;
            g.SetCell(x, y, jewel, jewel ? c.color : TileColor::None, c.iced);
        }
    }
    // The cells just read say what can move: an empty cell is unmovable too.
    auto movable = [&](size_t i) { return !swapSearchCells[i].unmovable; };
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const size_t i = static_cast<size_t>(x + y * level.width);
            Tile* t = newTiles[i];
            if (!t || !movable(i)) continue;
            if (x < level.width - 1 && movable(i + 1)) {
                Tile* u = newTiles[i + 1];
                if (u && g.ExchangeMakesMatch(x, y, x + 1, y))
                    possibleSwaps.push_back({&t->Object(), &u->Object()});
            }
            if (y < level.height - 1 && movable(i + static_cast<size_t>(level.width))) {
                Tile* u = newTiles[i + static_cast<size_t>(level.width)];
                if (u && g.ExchangeMakesMatch(x, y, x, y + 1))
                    possibleSwaps.push_back({&t->Object(), &u->Object()});
            }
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
