#pragma once
#include <cstdint>
#include <vector>

#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// What match detection reads of a board: per cell, whether it holds a jewel, the jewel's colour and
// whether the cell is iced. The board fills it before each pass; tests fill it from text rows.
//
// Detection asks "a jewel of this colour that can match?" millions of times a run, so beside the
// cells it keeps one key byte per cell on a grid with a border of two empty cells: 0 where nothing
// can match (no jewel, ice, off the board), otherwise the colour plus one. Every such question is
// then a single compare, with no bounds test.
class MatchGrid {
public:
    static constexpr int kBorder = 2;
    // Zero keys past the last border row, so that ShapesPresent may read a word past the end.
    static constexpr int kSlack = 8;

    void Resize(int w, int h);
    void SetCell(int x, int y, bool isJewel, TileColor color, bool iced) {
        if (!OnBoard(x, y)) return;
        SetCellAt(Index(x, y), KeyIndex(x, y), isJewel, color, iced);
    }
    // The same by both indexes of a cell on the board, for a fill that walks them row by row.
    void SetCellAt(int index, int keyIndex, bool isJewel, TileColor color, bool iced) {
        icedCells[static_cast<size_t>(index)] = iced;
        const uint8_t anchor = isJewel ? ColorKey(color) : uint8_t{0};
        anchorKeys[static_cast<size_t>(keyIndex)] = anchor;
        keys[static_cast<size_t>(keyIndex)] = iced ? uint8_t{0} : anchor;
    }

    int width() const { return gridWidth; }
    int height() const { return gridHeight; }
    int Index(int x, int y) const { return x + y * gridWidth; }
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < gridWidth && y < gridHeight; }

    // The key grid: KeyIndex(x, y) is valid for x in [-2, width + 1] and y in [-2, height + 1].
    int keyStride() const { return gridWidth + 2 * kBorder; }
    int KeyIndex(int x, int y) const { return (x + kBorder) + (y + kBorder) * keyStride(); }
    uint8_t KeyAt(int keyIndex) const { return keys[static_cast<size_t>(keyIndex)]; }
    // The whole key grid, border included: every shape is found from it alone.
    const std::vector<uint8_t>& KeyGrid() const { return keys; }
    static uint8_t ColorKey(TileColor color) { return static_cast<uint8_t>(static_cast<int>(color) + 1); }

    // On the board, a jewel, not iced.
    bool CanMatchTile(int x, int y) const {
        return OnBoard(x, y) && keys[static_cast<size_t>(KeyIndex(x, y))] != 0;
    }
    // CanMatchTile and of the given colour.
    bool CanColorMatchTile(int x, int y, TileColor jewelColor) const {
        return OnBoard(x, y) && keys[static_cast<size_t>(KeyIndex(x, y))] == ColorKey(jewelColor);
    }
    bool IsSameColorTile(int x, int y, TileColor candyColor) const {
        return CanColorMatchTile(x, y, candyColor);
    }
    // A jewel of that colour whatever covers it: the cells bordering a square are taken so.
    bool IsJewelOfColor(int x, int y, TileColor jewelColor) const {
        return OnBoard(x, y) && anchorKeys[static_cast<size_t>(KeyIndex(x, y))] == ColorKey(jewelColor);
    }
    bool IsJewel(int x, int y) const {
        return OnBoard(x, y) && anchorKeys[static_cast<size_t>(KeyIndex(x, y))] != 0;
    }
    // A jewel's colour; None where the cell holds no jewel.
    TileColor ColorAt(int x, int y) const {
        const uint8_t anchor = anchorKeys[static_cast<size_t>(KeyIndex(x, y))];
        return anchor ? static_cast<TileColor>(anchor - 1) : TileColor::None;
    }
    bool IcedAt(int index) const { return icedCells[static_cast<size_t>(index)] != 0; }

    // Which kinds of shape the grid holds somewhere, as bits: three alike in a row, in a column,
    // a 2x2 block alike (of cells that can match). Read eight cells at a time and exact, so a
    // detector of a kind that is absent would find nothing.
    static constexpr uint8_t kRowRun = 1;
    static constexpr uint8_t kColumnRun = 2;
    static constexpr uint8_t kBlock = 4;
    uint8_t ShapesPresent() const;

    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    bool HasSquareMatch(int x, int y) const;
    bool HasMatch(int x, int y) const;
    // Whether exchanging the pieces of two cells (each cell keeps its ice) leaves a match through
    // either of them; the grid is as before afterwards.
    bool ExchangeMakesMatch(int x, int y, int nx, int ny) {
        return ExchangeMakesMatchAt(Index(x, y), KeyIndex(x, y), Index(nx, ny), KeyIndex(nx, ny));
    }
    // The same by the cells' indexes and key indexes, for a search that walks them.
    bool ExchangeMakesMatchAt(int a, int ka, int b, int kb);
    // ExchangeMakesMatch for the cell at key index k and its neighbour `step` further on (1 or
    // keyStride()), when neither cell is iced: the exchange then only trades their keys. The grid
    // is not touched.
    bool TradeMakesMatchAt(int k, int step) const;

private:
    // The cell at key index k (ice not tested) plus the passing cells on both sides, `step` apart.
    int RunLength(int k, uint8_t key, int step) const;
    // HasMatch by key index, for a cell whose anchor key (a jewel's colour key, ice or not) is given.
    bool HasMatchAt(int k, uint8_t anchorKey) const;
    // Whether `key` (not 0) moved onto `at` from the neighbour at `at + from`, which now holds a
    // different key, has a match there: lines and squares can then only reach away from `from`.
    bool MatchesAfterMove(const uint8_t* at, uint8_t key, int from) const;
    // Every line and square through a cell holds one of its four neighbours: without a neighbour
    // of its key a cell has no match, and most cells of a search have none.
    bool NeighbourHasKey(int k, uint8_t key) const {
        const uint8_t* at = keys.data() + k;
        const int s = keyStride();
        return key != 0 && (at[-1] == key || at[1] == key || at[-s] == key || at[s] == key);
    }

    int gridWidth = 0;
    int gridHeight = 0;
    std::vector<uint8_t> icedCells;  // by cell index
    std::vector<uint8_t> keys;
    std::vector<uint8_t> anchorKeys;  // by key index: a jewel's colour key whatever covers it, else 0
};

}  // namespace Veldane::Game::Common
