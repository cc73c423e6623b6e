#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

void MatchGrid::Resize(int w, int h) {
    gridWidth = w;
    gridHeight = h;
    cells.assign(static_cast<size_t>(w * h), Cell{});
}

void MatchGrid::SetCell(int x, int y, bool isJewel, TileColor color, bool iced) {
    if (!OnBoard(x, y)) return;
    cells[static_cast<size_t>(Index(x, y))] = Cell{color, isJewel, iced};
}

// The cell itself (ice not tested) plus the passing cells on both sides along (dx, dy).
int MatchGrid::RunLength(int x, int y, int dx, int dy) const {
    const TileColor c = ColorAt(x, y);
    int n = 1;
    for (int i = 1; CanColorMatchTile(x - dx * i, y - dy * i, c); ++i) ++n;
    for (int i = 1; CanColorMatchTile(x + dx * i, y + dy * i, c); ++i) ++n;
    return n;
}

bool MatchGrid::HasHorizontalMatch(int x, int y) const {
    return IsJewel(x, y) && RunLength(x, y, 1, 0) >= 3;
}

bool MatchGrid::HasVerticalMatch(int x, int y) const {
    return IsJewel(x, y) && RunLength(x, y, 0, 1) >= 3;
}

bool MatchGrid::HasSquareMatch(int x, int y) const {
    if (!IsJewel(x, y)) return false;
    const TileColor c = ColorAt(x, y);
    if (c == TileColor::None) return false;
    // The four 2x2 blocks containing the cell, by the offset of the block's other corner.
    static constexpr int kCorners[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& d : kCorners) {
        if (IsSameColorTile(x + d[0], y, c) && IsSameColorTile(x, y + d[1], c) &&
            IsSameColorTile(x + d[0], y + d[1], c))
            return true;
    }
    return false;
}

bool MatchGrid::HasMatch(int x, int y) const {
    return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y) || HasSquareMatch(x, y);
}

}  // namespace Veldane::Game::Common
