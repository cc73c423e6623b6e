#pragma once
#include <cstdint>
#include <vector>

#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// What match detection reads of a board: per cell, whether it holds a jewel, the jewel's colour and
// whether the cell is iced. The board fills it before each pass; tests fill it from text rows.
class MatchGrid {
public:
    void Resize(int w, int h);
    void SetCell(int x, int y, bool isJewel, TileColor color, bool iced);

    int width() const { return gridWidth; }
    int height() const { return gridHeight; }
    int Index(int x, int y) const { return x + y * gridWidth; }
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < gridWidth && y < gridHeight; }

    // On the board, a jewel, not iced.
    bool CanMatchTile(int x, int y) const {
        if (!OnBoard(x, y)) return false;
        const Cell& c = cells[static_cast<size_t>(Index(x, y))];
        return c.jewel && !c.iced;
    }
    // CanMatchTile and of the given colour.
    bool CanColorMatchTile(int x, int y, TileColor jewelColor) const {
        if (!OnBoard(x, y)) return false;
        const Cell& c = cells[static_cast<size_t>(Index(x, y))];
        return c.jewel && !c.iced && c.color == jewelColor;
    }
    bool IsSameColorTile(int x, int y, TileColor candyColor) const {
        return CanColorMatchTile(x, y, candyColor);
    }
    // A jewel of that colour whatever covers it: the cells bordering a square are taken so.
    bool IsJewelOfColor(int x, int y, TileColor jewelColor) const {
        if (!OnBoard(x, y)) return false;
        const Cell& c = cells[static_cast<size_t>(Index(x, y))];
        return c.jewel && c.color == jewelColor;
    }
    bool IsJewel(int x, int y) const {
        return OnBoard(x, y) && cells[static_cast<size_t>(Index(x, y))].jewel;
    }
    TileColor ColorAt(int x, int y) const { return cells[static_cast<size_t>(Index(x, y))].color; }

    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    bool HasSquareMatch(int x, int y) const;
    bool HasMatch(int x, int y) const;

private:
    struct Cell {
        TileColor color = TileColor::None;
        bool jewel = false;
        bool iced = false;
    };
    int RunLength(int x, int y, int dx, int dy) const;

    int gridWidth = 0;
    int gridHeight = 0;
    std::vector<Cell> cells;
};

}  // namespace Veldane::Game::Common
