/*
 * Finds shapes of equal jewels on the key grid, where each cell is one byte and 0 stands for a
 * cell that cannot match. The colour-bomb, cross, T and L detectors compare fixed offset tables
 * around an anchor, the square detector extends a 2x2 block, and the line detectors scan for
 * maximal runs of three or more. They append to `out` without clearing it and do not remove
 * overlaps, so one cell can appear in several matches. The grid's border lets the key probes step
 * past the board's edge without range checks.
 */
#include "game/common/match/MatchDetector.h"

namespace Veldane::Game::Common {
namespace {

struct Offset {
    int dx;
    int dy;
};

// Adds [anchor, anchor + offsets...] when every offset holds the anchor's key (a matching jewel of
// its colour); the offsets reach at most two cells out, within the key grid's border.
template <size_t N>
void TryShape(const MatchGrid& board, MatchList& out, MatchType type, int x, int y,
              const Offset (&shape)[N]) {
    // Keys are addressed with the bordered grid's stride and cells with board.Index; the two must
    // not be mixed. The anchor's key must not be 0, or empty cells would match each other;
    // ForEachAnchor sees to that. Nothing is added to `out` until every offset has matched.
    const int s = board.keyStride();
    const int k = board.KeyIndex(x, y);
    const uint8_t key = board.KeyAt(k);
    for (const Offset& o : shape)
        if (board.KeyAt(k + o.dx + o.dy * s) != key) return;
    Match& m = out.Add(type);
    m.AddTile(board.Index(x, y));
    for (const Offset& o : shape) m.AddTile(board.Index(x + o.dx, y + o.dy));
}

// Visits, in row order, every cell that can match and passes `anchors` (one byte a cell, by
// cell index; all cells when null) against `need`: each bit of `need` must be set.
template <class Body>
void ForEachAnchor(const MatchGrid& board, const uint8_t* anchors, uint8_t need, Body body) {
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            // A `need` of 0 lets every cell through, marked or not, because masking with 0 gives
            // 0.
            if (anchors && (anchors[board.Index(x, y)] & need) != need) continue;
            if (board.KeyAt(board.KeyIndex(x, y)) != 0) body(x, y);
        }
    }
}

}  // namespace

// Without marks every matchable cell is tried as an anchor; the same holds for the three overloads
// below.
void ColorbombMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    DetectMatches(board, out, nullptr);
}

void CrossShapeMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    DetectMatches(board, out, nullptr);
}

void TshapedMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    DetectMatches(board, out, nullptr);
}

void LshapedMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    DetectMatches(board, out, nullptr);
}

void ColorbombMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out,
                                           const uint8_t* lineCells) const {
    // The anchor is the middle of five in a line, so a run of six gives two overlapping matches,
    // anchored on its third and fourth cells.
    static constexpr Offset kRow[] = {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}};
    static constexpr Offset kColumn[] = {{0, -2}, {0, -1}, {0, 1}, {0, 2}};
    ForEachAnchor(board, lineCells, 0, [&](int x, int y) {
        // A row mark or a column mark is enough here. `need` cannot express that, as it demands
        // all of its bits, so the test is made in the body.
        if (lineCells && !lineCells[board.Index(x, y)]) return;
        TryShape(board, out, MatchType::Colorbomb, x, y, kRow);
        TryShape(board, out, MatchType::Colorbomb, x, y, kColumn);
    });
}

void CrossShapeMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out,
                                            const uint8_t* lineCells) const {
    // The centre lies in a row of three and a column of three at once, so only cells with both
    // marks can be anchors.
    static constexpr Offset kPlus[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    ForEachAnchor(board, lineCells, kInRow | kInColumn, [&](int x, int y) { TryShape(board, out, MatchType::Cross, x, y, kPlus); });
}

void TshapedMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out,
                                         const uint8_t* lineCells) const {
    // The anchor is the junction: the middle of a bar of three, with a stem two cells long.
    // Negative dy is up. The tables are tried independently, so one anchor can yield more than one
    // T.
    static constexpr Offset kRightArm[] = {{1, 0}, {2, 0}, {0, -1}, {0, 1}};
    static constexpr Offset kLeftArm[] = {{-1, 0}, {-2, 0}, {0, -1}, {0, 1}};
    static constexpr Offset kUpArm[] = {{-1, 0}, {1, 0}, {0, -1}, {0, -2}};
    static constexpr Offset kDownArm[] = {{-1, 0}, {1, 0}, {0, 1}, {0, 2}};
    ForEachAnchor(board, lineCells, kInRow | kInColumn, [&](int x, int y) {
        TryShape(board, out, MatchType::TShaped, x, y, kRightArm);
        TryShape(board, out, MatchType::TShaped, x, y, kLeftArm);
        TryShape(board, out, MatchType::TShaped, x, y, kUpArm);
        TryShape(board, out, MatchType::TShaped, x, y, kDownArm);
    });
}

void LshapedMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out,
                                         const uint8_t* lineCells) const {
    // The anchor is the corner, with two further cells along each leg, five in all.
    static constexpr Offset kRightDown[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}};
    static constexpr Offset kRightUp[] = {{1, 0}, {2, 0}, {0, -1}, {0, -2}};
    static constexpr Offset kLeftUp[] = {{-1, 0}, {-2, 0}, {0, -1}, {0, -2}};
    static constexpr Offset kLeftDown[] = {{-1, 0}, {-2, 0}, {0, 1}, {0, 2}};
    ForEachAnchor(board, lineCells, kInRow | kInColumn, [&](int x, int y) {
        TryShape(board, out, MatchType::LShaped, x, y, kRightDown);
        TryShape(board, out, MatchType::LShaped, x, y, kRightUp);
        TryShape(board, out, MatchType::LShaped, x, y, kLeftUp);
        TryShape(board, out, MatchType::LShaped, x, y, kLeftDown);
    });
}

// The coordinates can lie one cell outside the board, at -1 or at the width or height, so the
// jewel test has to come before Index is used.
void SquareMatchDetector::CheckAddMatch(const MatchGrid& board, Match& match, int x, int y, TileColor color) {
    if (board.IsJewelOfColor(x, y, color)) match.AddTile(board.Index(x, y));
}

void SquareMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    // These are the eight cells that share a side with the 2x2 block; the diagonal corners are
    // left out. A square match therefore holds 4 to 12 cells.
    static constexpr Offset kBorder[] = {{0, -1}, {1, -1}, {-1, 0}, {-1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}};
    const int s = board.keyStride();
    for (int y = 0; y < board.height(); ++y) {
        const int k0 = board.KeyIndex(0, y);
        for (int x = 0; x < board.width(); ++x) {
            const int k = k0 + x;
            const uint8_t key = board.KeyAt(k);
            // (x, y) is the block's top-left cell. A block three wide and two high is reported
            // twice, from x and from x + 1, and each match lists all six cells.
            if (key == 0 || board.KeyAt(k + 1) != key || board.KeyAt(k + s) != key || board.KeyAt(k + s + 1) != key)
                continue;
            const TileColor c = board.ColorAt(x, y);
            Match& m = out.Add(MatchType::Square);
            m.AddTile(board.Index(x, y));
            m.AddTile(board.Index(x + 1, y));
            m.AddTile(board.Index(x, y + 1));
            m.AddTile(board.Index(x + 1, y + 1));
            for (const Offset& o : kBorder) CheckAddMatch(board, m, x + o.dx, y + o.dy, c);
        }
    }
}

namespace {

// One maximal-run scan along a line of `length` cells starting at (x0, y0); consecutive cells are
// `step` apart on the key grid and `cellStep` apart by cell index.
void ScanLine(const MatchGrid& board, MatchList& out, MatchType type, int length, int x0, int y0, int step,
              int cellStep) {
    const int k0 = board.KeyIndex(x0, y0);
    const int c0 = board.Index(x0, y0);
    int i = 0;
    // A run needs three cells, so the last two positions cannot start one, and a line shorter than
    // three is not scanned.
    while (i < length - 2) {
        const int k = k0 + i * step;
        const uint8_t next = board.KeyAt(k + step);
        // A run from this cell or the next needs the next two alike.
        if (board.KeyAt(k + 2 * step) != next) {
            // With keys A A B the differing pair rules out a run from cell 0 and from cell 1
            // alike, so the scan goes on at cell 2 without losing any.
            i += 2;
            continue;
        }
        const uint8_t key = board.KeyAt(k);
        if (key == 0 || next != key) {
            // Only this cell is ruled out. In B A A A the run starts at the next one, so skipping
            // two would miss it.
            ++i;
            continue;
        }
        Match& m = out.Add(type);
        m.AddTile(c0 + i * cellStep);
        int j = i + 1;
        // The border past the line's end holds 0 and stops the run.
        for (; board.KeyAt(k0 + j * step) == key; ++j) m.AddTile(c0 + j * cellStep);
        // Cell j ended the run and may begin another, so it is looked at again. In A A A B B B the
        // scan goes from 0 to 3 and finds both runs, which never share a cell.
        i = j;
    }
}

}  // namespace

void HorizontalMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    for (int y = 0; y < board.height(); ++y)
        ScanLine(board, out, MatchType::Horizontal, board.width(), 0, y, 1, 1);
}

// One cell down is keyStride apart on the key grid but the board's width apart by cell index,
// hence the two different steps.
void VerticalMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    for (int x = 0; x < board.width(); ++x)
        ScanLine(board, out, MatchType::Vertical, board.height(), x, 0, board.keyStride(), board.width());
}

}  // namespace Veldane::Game::Common
