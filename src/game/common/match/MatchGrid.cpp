#include "game/common/match/MatchGrid.h"

#include <cstring>

namespace Veldane::Game::Common {

void MatchGrid::Resize(int w, int h) {
    gridWidth = w;
    gridHeight = h;
    icedCells.assign(static_cast<size_t>(w * h), 0);
    keys.assign(static_cast<size_t>((w + 2 * kBorder) * (h + 2 * kBorder) + kSlack), 0);
    anchorKeys.assign(keys.size(), 0);
}

int MatchGrid::RunLength(int k, uint8_t key, int step) const {
    const uint8_t* at = keys.data() + k;
    int n = 1;
    // The border and every cell that cannot match hold 0, which no colour key equals.
    for (const uint8_t* p = at - step; *p == key; p -= step) ++n;
    for (const uint8_t* p = at + step; *p == key; p += step) ++n;
    return n;
}

uint8_t MatchGrid::ShapesPresent() const {
    if (gridWidth <= 0 || gridHeight <= 0) return 0;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    // The high bit of each byte that is zero: exact per byte, no borrow between bytes.
    auto zeroBytes = [](uint64_t v) { return ~(((v & kLow7) + kLow7) | v) & kHigh; };
    auto load = [](const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const int s = keyStride();
    const uint8_t* k = keys.data();
    // Every cell from the first to the last of the board: the border and the slack hold 0, which
    // no shape has, and a run never reaches across the border into the next row.
    const int first = KeyIndex(0, 0), last = KeyIndex(gridWidth - 1, gridHeight - 1);
    uint64_t row = 0, column = 0, block = 0;
    for (int p = first; p <= last; p += 8) {
        const uint64_t a = load(k + p), right = load(k + p + 1), right2 = load(k + p + 2);
        const uint64_t down = load(k + p + s), down2 = load(k + p + 2 * s), diagonal = load(k + p + s + 1);
        const uint64_t canMatch = ~zeroBytes(a) & kHigh;
        row |= zeroBytes((a ^ right) | (a ^ right2)) & canMatch;
        column |= zeroBytes((a ^ down) | (a ^ down2)) & canMatch;
        block |= zeroBytes((a ^ right) | (a ^ down) | (a ^ diagonal)) & canMatch;
    }
    return static_cast<uint8_t>((row ? kRowRun : 0) | (column ? kColumnRun : 0) | (block ? kBlock : 0));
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

bool MatchGrid::HasMatchAt(int k, uint8_t key) const {
    if (key == 0) return false;
    const uint8_t* at = keys.data() + k;
    const int s = keyStride();
    // The border and every cell that cannot match hold 0, which no colour key equals.
    int n = 1;
    for (const uint8_t* p = at - 1; *p == key; --p) ++n;
    for (const uint8_t* p = at + 1; *p == key; ++p) ++n;
    if (n >= 3) return true;
    n = 1;
    for (const uint8_t* p = at - s; *p == key; p -= s) ++n;
    for (const uint8_t* p = at + s; *p == key; p += s) ++n;
    if (n >= 3) return true;
    if (key == ColorKey(TileColor::None)) return false;  // a colourless jewel makes no square
    return (at[1] == key && at[s] == key && at[s + 1] == key) || (at[-1] == key && at[s] == key && at[s - 1] == key) ||
           (at[1] == key && at[-s] == key && at[1 - s] == key) || (at[-1] == key && at[-s] == key && at[-1 - s] == key);
}

bool MatchGrid::ExchangeMakesMatchAt(int a, int ka, int b, int kb) {
    // Only the keys move: the detection below reads nothing else. Each cell keeps its ice.
    const bool icedA = icedCells[static_cast<size_t>(a)] != 0;
    const bool icedB = icedCells[static_cast<size_t>(b)] != 0;
    const uint8_t anchorA = anchorKeys[static_cast<size_t>(ka)], anchorB = anchorKeys[static_cast<size_t>(kb)];
    const uint8_t keyA = keys[static_cast<size_t>(ka)], keyB = keys[static_cast<size_t>(kb)];
    keys[static_cast<size_t>(ka)] = icedA ? uint8_t{0} : anchorB;
    keys[static_cast<size_t>(kb)] = icedB ? uint8_t{0} : anchorA;
    const bool found = (NeighbourHasKey(ka, anchorB) && HasMatchAt(ka, anchorB)) ||
                       (NeighbourHasKey(kb, anchorA) && HasMatchAt(kb, anchorA));
    keys[static_cast<size_t>(ka)] = keyA;
    keys[static_cast<size_t>(kb)] = keyB;
    return found;
}

bool MatchGrid::MatchesAfterMove(const uint8_t* at, uint8_t key, int from) const {
    const int across = from == 1 || from == -1 ? keyStride() : 1;
    // Along the move: the run can only grow on the side away from the neighbour.
    const bool behind = at[-from] == key;
    if (behind && at[-2 * from] == key) return true;
    // Across it: any run of three through the cell.
    const bool before = at[-across] == key, after = at[across] == key;
    if ((before && (after || at[-2 * across] == key)) || (after && at[2 * across] == key)) return true;
    // A 2x2 block holds the cell's neighbour behind it and one across; a colourless jewel makes none.
    if (!behind || key == ColorKey(TileColor::None)) return false;
    return (after && at[across - from] == key) || (before && at[-across - from] == key);
}

bool MatchGrid::TradeMakesMatchAt(int k, int step) const {
    const uint8_t a = keys[static_cast<size_t>(k)], b = keys[static_cast<size_t>(k + step)];
    // The same piece colour on both sides leaves the board as it is.
    if (a == b) return a != 0 && (HasMatchAt(k, a) || HasMatchAt(k + step, a));
    const uint8_t* at = keys.data() + k;
    return (b != 0 && MatchesAfterMove(at, b, step)) || (a != 0 && MatchesAfterMove(at + step, a, -step));
}

bool MatchGrid::HasMatch(int x, int y) const {
    if (!OnBoard(x, y)) return false;
    const int k = KeyIndex(x, y);
    return HasMatchAt(k, anchorKeys[static_cast<size_t>(k)]);
}

}  // namespace Veldane::Game::Common
