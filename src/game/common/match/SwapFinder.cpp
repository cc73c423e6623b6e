#include "game/common/match/SwapFinder.h"

namespace Veldane::Game::Common {

void SwapFinder::Find(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs) {
    const int w = grid.width(), h = grid.height();
    pairs.assign(static_cast<size_t>(w * h), 0);
    if (w + 2 * kPad <= 32) {
        FindByRows(grid, movable, pairs);
        return;
    }
    const int s = grid.keyStride();
    auto canSwap = [&](int i) { return movable[i] && !grid.IcedAt(i); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = grid.Index(x, y), k = grid.KeyIndex(x, y);
            if (!canSwap(i)) continue;
            if (x < w - 1 && canSwap(i + 1) && grid.TradeMakesMatchAt(k, 1)) pairs[static_cast<size_t>(i)] |= kRight;
            if (y < h - 1 && canSwap(i + w) && grid.TradeMakesMatchAt(k, s)) pairs[static_cast<size_t>(i)] |= kDown;
        }
    }
}

void SwapFinder::FindByRows(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs) {
    const int w = grid.width(), h = grid.height();
    const int span = h + 2 * kPad;
    rows.assign(static_cast<size_t>(kColorKeys * span), 0);
    movableRows.assign(static_cast<size_t>(span), 0);
    rightPairs.assign(static_cast<size_t>(h), 0);
    downPairs.assign(static_cast<size_t>(h), 0);
    uint32_t present = 0;  // bit per colour key on the board
    for (int y = 0; y < h; ++y) {
        int k = grid.KeyIndex(0, y), i = grid.Index(0, y);
        for (int x = 0; x < w; ++x, ++k, ++i) {
            const uint32_t bit = 1u << (x + kPad);
            const uint8_t key = grid.KeyAt(k);
            if (key) {
                rows[static_cast<size_t>(key * span + y + kPad)] |= bit;
                present |= 1u << key;
            }
            if (movable[i] && !grid.IcedAt(i)) movableRows[static_cast<size_t>(y + kPad)] |= bit;
        }
    }
    // At bit x: Before(m) is column x - 1 of m, After(m) column x + 1.
    auto before = [](uint32_t m) { return m << 1; };
    auto after = [](uint32_t m) { return m >> 1; };
    for (int key = 1; key < kColorKeys; ++key) {
        if (!(present & (1u << key))) continue;
        const uint32_t* m = rows.data() + key * span + kPad;  // m[y] for y in [-2, h + 1]
        const bool squares = key != MatchGrid::ColorKey(TileColor::None);
        for (int y = 0; y < h; ++y) {
            const uint32_t c = m[y], u1 = m[y - 1], u2 = m[y - 2], d1 = m[y + 1], d2 = m[y + 2];
            // A run of three through the cell across the move, the cell itself not counted.
            const uint32_t column = (u1 & (d1 | u2)) | (d1 & d2);
            const uint32_t row = (before(c) & (after(c) | (c << 2))) | (after(c) & (c >> 2));
            // Where a piece of this colour matches after arriving from the right, left, below or
            // above: the run along the move only reaches away from where it came from, and so do
            // the 2x2 blocks.
            uint32_t fromRight = (before(c) & (c << 2)) | column;
            uint32_t fromLeft = (after(c) & (c >> 2)) | column;
            uint32_t fromBelow = (u1 & u2) | row;
            uint32_t fromAbove = (d1 & d2) | row;
            // A pair of this colour on both sides changes nothing: it matches where a line or
            // block already runs through either cell, so also where one holds both of them.
            uint32_t bothAcross = before(c) | (c >> 2), bothDown = u1 | d2;
            if (squares) {
                fromRight |= before(c) & ((d1 & before(d1)) | (u1 & before(u1)));
                fromLeft |= after(c) & ((d1 & after(d1)) | (u1 & after(u1)));
                fromBelow |= u1 & ((after(c) & after(u1)) | (before(c) & before(u1)));
                fromAbove |= d1 & ((after(c) & after(d1)) | (before(c) & before(d1)));
                bothAcross |= (u1 & after(u1)) | (d1 & after(d1));
                bothDown |= (before(c) & before(d1)) | (after(c) & after(d1));
            }
            // Bit x of a pair mask is the pair of (x, y) with its right neighbour, or the one
            // below. The piece of this colour is the right one, the left one, or both.
            rightPairs[static_cast<size_t>(y)] |=
                (after(c) & fromRight) | (c & after(fromLeft)) | (c & after(c) & bothAcross);
            downPairs[static_cast<size_t>(y)] |= (d1 & fromBelow) | (c & d1 & bothDown);
            if (y > 0) downPairs[static_cast<size_t>(y - 1)] |= u1 & fromAbove;
        }
    }
    for (int y = 0; y < h; ++y) {
        const uint32_t mv = movableRows[static_cast<size_t>(y + kPad)];
        const uint32_t right = rightPairs[static_cast<size_t>(y)] & mv & after(mv);
        const uint32_t down = downPairs[static_cast<size_t>(y)] & mv & movableRows[static_cast<size_t>(y + 1 + kPad)];
        uint8_t* out = pairs.data() + grid.Index(0, y);
        for (uint32_t rest = right | down; rest; rest &= rest - 1) {
            const int bit = __builtin_ctz(rest);
            out[bit - kPad] = static_cast<uint8_t>(((right >> bit) & 1u ? kRight : 0) | ((down >> bit) & 1u ? kDown : 0));
        }
    }
}

}  // namespace Veldane::Game::Common
