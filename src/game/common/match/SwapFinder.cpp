#include "game/common/match/SwapFinder.h"

namespace Veldane::Game::Common {

void SwapFinder::Find(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs) {
    const int w = grid.width(), h = grid.height();
    pairs.assign(static_cast<size_t>(w * h), 0);
    if (w <= kMaxLaneWidth) {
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

namespace {

// The four lanes of a word folded onto one: a pair that matches in any colour.
uint32_t AnyLane(uint64_t m) {
    return static_cast<uint32_t>((m | (m >> 16) | (m >> 32) | (m >> 48)) & 0xFFFFu);
}

}  // namespace

void SwapFinder::FindByRows(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs) {
    const int w = grid.width(), h = grid.height();
    const int span = h + 2 * kPad;
    rows.assign(static_cast<size_t>(kWords * span), 0);
    movableRows.assign(static_cast<size_t>(span), 0);
    unsigned present = 0;  // bit per word holding a colour on the board
    for (int y = 0; y < h; ++y) {
        int k = grid.KeyIndex(0, y), i = grid.Index(0, y);
        for (int x = 0; x < w; ++x, ++k, ++i) {
            const uint8_t key = grid.KeyAt(k);
            if (key) {
                const int word = (key - 1) / 4, lane = (key - 1) % 4;
                rows[static_cast<size_t>(word * span + y + kPad)] |= uint64_t{1} << (lane * kLaneBits + x + kPad);
                present |= 1u << word;
            }
            if (movable[i] && !grid.IcedAt(i)) movableRows[static_cast<size_t>(y + kPad)] |= 1u << (x + kPad);
        }
    }
    // At bit x: Before(m) is column x - 1 of m, After(m) column x + 1.
    auto before = [](uint64_t m) { return m << 1; };
    auto after = [](uint64_t m) { return m >> 1; };
    // Key 1, lane 0 of the first word, is a jewel without colour: it makes lines but no 2x2 block.
    const uint64_t squareLanes[kWords] = {~uint64_t{0xFFFF}, ~uint64_t{0}};
    uint32_t downHere = 0;  // pairs of row y with the row below, gathered so far
    for (int y = 0; y < h; ++y) {
        uint32_t right = 0, downAbove = 0, downBelow = 0;
        for (int word = 0; word < kWords; ++word) {
            if (!(present & (1u << word))) continue;
            const uint64_t* m = rows.data() + word * span + kPad + y;  // m[-2] .. m[2]: rows y - 2 .. y + 2
            const uint64_t c = m[0], u1 = m[-1], u2 = m[-2], d1 = m[1], d2 = m[2];
            const uint64_t sq = squareLanes[word];
            // A run of three through the cell across the move, the cell itself not counted.
            const uint64_t column = (u1 & (d1 | u2)) | (d1 & d2);
            const uint64_t row = (before(c) & (after(c) | (c << 2))) | (after(c) & (c >> 2));
            // Where a piece of a lane's colour matches after arriving from the right, left, below
            // or above: the run along the move only reaches away from where it came from, and so
            // do the 2x2 blocks.
            const uint64_t fromRight = (before(c) & (c << 2)) | column | (sq & before(c) & ((d1 & before(d1)) | (u1 & before(u1))));
            const uint64_t fromLeft = (after(c) & (c >> 2)) | column | (sq & after(c) & ((d1 & after(d1)) | (u1 & after(u1))));
            const uint64_t fromBelow = (u1 & u2) | row | (sq & u1 & ((after(c) & after(u1)) | (before(c) & before(u1))));
            const uint64_t fromAbove = (d1 & d2) | row | (sq & d1 & ((after(c) & after(d1)) | (before(c) & before(d1))));
            // A pair of one colour on both sides changes nothing: it matches where a line or
            // block already runs through either cell, so also where one holds both of them.
            const uint64_t bothAcross = before(c) | (c >> 2) | (sq & ((u1 & after(u1)) | (d1 & after(d1))));
            const uint64_t bothDown = u1 | d2 | (sq & ((before(c) & before(d1)) | (after(c) & after(d1))));
            // Bit x of a pair mask is the pair of (x, y) with its right neighbour, or the one
            // below. The piece of the lane's colour is the right one, the left one, or both.
            right |= AnyLane((after(c) & fromRight) | (c & after(fromLeft)) | (c & after(c) & bothAcross));
            downBelow |= AnyLane((d1 & fromBelow) | (c & d1 & bothDown));
            downAbove |= AnyLane(u1 & fromAbove);
        }
        const uint32_t mv = movableRows[static_cast<size_t>(y + kPad)];
        const uint32_t mvAbove = movableRows[static_cast<size_t>(y - 1 + kPad)];
        auto emit = [&](int row, uint32_t rightPairs, uint32_t downPairs) {
            uint8_t* out = pairs.data() + grid.Index(0, row);
            for (uint32_t rest = rightPairs | downPairs; rest; rest &= rest - 1) {
                const int bit = __builtin_ctz(rest);
                out[bit - kPad] |= static_cast<uint8_t>(((rightPairs >> bit) & 1u ? kRight : 0) | ((downPairs >> bit) & 1u ? kDown : 0));
            }
        };
        // Row y - 1 is complete now: its pairs downwards were found from both of its rows.
        if (y > 0) {
            const uint32_t down = (downHere | downAbove) & mvAbove & mv;
            if (down) emit(y - 1, 0, down);
        }
        downHere = downBelow;
        right &= mv & (mv >> 1);
        if (right) emit(y, right, 0);
    }
}

}  // namespace Veldane::Game::Common
