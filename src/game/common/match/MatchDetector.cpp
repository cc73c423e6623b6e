#include "game/common/match/MatchDetector.h"

namespace Veldane::Game::Common {
namespace {

struct Offset {
    int dx;
    int dy;
};

// Adds [anchor, anchor + offsets...] when the anchor and all offsets pass.
template <size_t N>
void TryShape(const MatchGrid& board, MatchList& out, MatchType type, int x, int y,
              const Offset (&shape)[N]) {
    const TileColor c = board.ColorAt(x, y);
    for (const Offset& o : shape)
        if (!board.CanColorMatchTile(x + o.dx, y + o.dy, c)) return;
    Match& m = out.Add(type);
    m.AddTile(board.Index(x, y));
    for (const Offset& o : shape) m.AddTile(board.Index(x + o.dx, y + o.dy));
}

template <class Body>
void ForEachAnchor(const MatchGrid& board, Body body) {
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            if (board.CanMatchTile(x, y)) body(x, y);
}

}  // namespace

void ColorbombMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    static constexpr Offset kRow[] = {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}};
    static constexpr Offset kColumn[] = {{0, -2}, {0, -1}, {0, 1}, {0, 2}};
    ForEachAnchor(board, [&](int x, int y) {
        TryShape(board, out, MatchType::Colorbomb, x, y, kRow);
        TryShape(board, out, MatchType::Colorbomb, x, y, kColumn);
    });
}

void CrossShapeMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    static constexpr Offset kPlus[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    ForEachAnchor(board, [&](int x, int y) { TryShape(board, out, MatchType::Cross, x, y, kPlus); });
}

void TshapedMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    static constexpr Offset kRightArm[] = {{1, 0}, {2, 0}, {0, -1}, {0, 1}};
    static constexpr Offset kLeftArm[] = {{-1, 0}, {-2, 0}, {0, -1}, {0, 1}};
    static constexpr Offset kUpArm[] = {{-1, 0}, {1, 0}, {0, -1}, {0, -2}};
    static constexpr Offset kDownArm[] = {{-1, 0}, {1, 0}, {0, 1}, {0, 2}};
    ForEachAnchor(board, [&](int x, int y) {
        TryShape(board, out, MatchType::TShaped, x, y, kRightArm);
        TryShape(board, out, MatchType::TShaped, x, y, kLeftArm);
        TryShape(board, out, MatchType::TShaped, x, y, kUpArm);
        TryShape(board, out, MatchType::TShaped, x, y, kDownArm);
    });
}

void LshapedMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    static constexpr Offset kRightDown[] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}};
    static constexpr Offset kRightUp[] = {{1, 0}, {2, 0}, {0, -1}, {0, -2}};
    static constexpr Offset kLeftUp[] = {{-1, 0}, {-2, 0}, {0, -1}, {0, -2}};
    static constexpr Offset kLeftDown[] = {{-1, 0}, {-2, 0}, {0, 1}, {0, 2}};
    ForEachAnchor(board, [&](int x, int y) {
        TryShape(board, out, MatchType::LShaped, x, y, kRightDown);
        TryShape(board, out, MatchType::LShaped, x, y, kRightUp);
        TryShape(board, out, MatchType::LShaped, x, y, kLeftUp);
        TryShape(board, out, MatchType::LShaped, x, y, kLeftDown);
    });
}

void SquareMatchDetector::CheckAddMatch(const MatchGrid& board, Match& match, int x, int y, TileColor color) {
    if (board.IsJewelOfColor(x, y, color)) match.AddTile(board.Index(x, y));
}

void SquareMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    static constexpr Offset kBorder[] = {{0, -1}, {1, -1}, {-1, 0}, {-1, 1}, {2, 0}, {2, 1}, {0, 2}, {1, 2}};
    ForEachAnchor(board, [&](int x, int y) {
        const TileColor c = board.ColorAt(x, y);
        if (!board.CanColorMatchTile(x + 1, y, c) || !board.CanColorMatchTile(x, y + 1, c) ||
            !board.CanColorMatchTile(x + 1, y + 1, c))
            return;
        Match& m = out.Add(MatchType::Square);
        m.AddTile(board.Index(x, y));
        m.AddTile(board.Index(x + 1, y));
        m.AddTile(board.Index(x, y + 1));
        m.AddTile(board.Index(x + 1, y + 1));
        for (const Offset& o : kBorder) CheckAddMatch(board, m, x + o.dx, y + o.dy, c);
    });
}

namespace {

// One maximal-run scan along a line of `length` cells; `at(i)` gives the i-th cell's (x, y).
template <class At>
void ScanLine(const MatchGrid& board, MatchList& out, MatchType type, int length, At at) {
    int i = 0;
    while (i < length - 2) {
        auto [x, y] = at(i);
        if (!board.CanMatchTile(x, y)) {
            ++i;
            continue;
        }
        const TileColor c = board.ColorAt(x, y);
        auto [x1, y1] = at(i + 1);
        auto [x2, y2] = at(i + 2);
        if (!board.CanColorMatchTile(x1, y1, c) || !board.CanColorMatchTile(x2, y2, c)) {
            ++i;
            continue;
        }
        Match& m = out.Add(type);
        m.AddTile(board.Index(x, y));
        int j = i + 1;
        for (; j < length; ++j) {
            auto [xj, yj] = at(j);
            if (!board.CanColorMatchTile(xj, yj, c)) break;
            m.AddTile(board.Index(xj, yj));
        }
        i = j;
    }
}

struct XY {
    int x;
    int y;
};

}  // namespace

void HorizontalMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    for (int y = 0; y < board.height(); ++y)
        ScanLine(board, out, MatchType::Horizontal, board.width(), [y](int i) { return XY{i, y}; });
}

void VerticalMatchDetector::DetectMatches(const MatchGrid& board, MatchList& out) const {
    for (int x = 0; x < board.width(); ++x)
        ScanLine(board, out, MatchType::Vertical, board.height(), [x](int i) { return XY{x, i}; });
}

}  // namespace Veldane::Game::Common
