#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

void MatchGrid::Resize(int w, int h) {
    gridWidth = w;
    gridHeight = h;
    cells.assign(static_cast<size_t>(w * h), Cell{});
    keys.assign(static_cast<size_t>((w + 2 * kBorder) * (h + 2 * kBorder)), 0);
}

int MatchGrid::RunLength(int k, uint8_t key, int step) const {
    const uint8_t* at = keys.data() + k;
    int n = 1;
    // The border and every cell that cannot match hold 0, which no colour key equals.
    for (const uint8_t* p = at - step; *p == key; p -= step) ++n;
    for (const uint8_t* p = at + step; *p == key; p += step) ++n;
    return n;
}

bool MatchGrid::HasHorizontalMatch(int x, int y) const {
    return IsJewel(x, y) && RunLength(KeyIndex(x, y), ColorKey(ColorAt(x, y)), 1) >= 3;
}

bool MatchGrid::HasVerticalMatch(int x, int y) const {
    return IsJewel(x, y) && RunLength(KeyIndex(x, y), ColorKey(ColorAt(x, y)), keyStride()) >= 3;
}

bool MatchGrid::HasSquareMatch(int x, int y) const {
    if (!IsJewel(x, y)) return false;
    const TileColor c = ColorAt(x, y);
    if (c == TileColor::None) return false;
    const uint8_t key = ColorKey(c);
    const int s = keyStride();
    const uint8_t* at = keys.data() + KeyIndex(x, y);
    // The four 2x2 blocks containing the cell, by the offset of the block's other corner.
    const int corners[4][2] = {{1, s}, {-1, s}, {1, -s}, {-1, -s}};
    for (const auto& d : corners)
        if (at[d[0]] == key && at[d[1]] == key && at[d[0] + d[1]] == key) return true;
    return false;
}

bool MatchGrid::HasMatch(int x, int y) const {
    if (!IsJewel(x, y)) return false;
    const TileColor c = ColorAt(x, y);
    const uint8_t key = ColorKey(c);
    const int k = KeyIndex(x, y);
    if (RunLength(k, key, 1) >= 3 || RunLength(k, key, keyStride()) >= 3) return true;
    return HasSquareMatch(x, y);
}

}  // namespace Veldane::Game::Common
