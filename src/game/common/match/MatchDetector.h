#pragma once
#include <cstdint>

#include "game/common/match/Match.h"
#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

// Finds one kind of shape over the whole board, appending to `out` in the detector's scan order.
// Detectors are stateless; a shape counts only when its anchor passes CanMatchTile and every
// other cell passes CanColorMatchTile with the anchor's colour.
class MatchDetector {
public:
    // Bits of a per-cell mask of the cells in a row or column run of three or more. Every shape
    // but the square holds a run through its anchor, so the shape detectors can be told to
    // try only anchors in a run (the mask by cell index; null: every cell).
    static constexpr uint8_t kInRow = 1;
    static constexpr uint8_t kInColumn = 2;

    virtual ~MatchDetector() = default;
    virtual void DetectMatches(const MatchGrid& board, MatchList& out) const = 0;
};

// Five in a line, once per centre: a run of n >= 5 gives n - 4 overlapping matches.
class ColorbombMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
    void DetectMatches(const MatchGrid& board, MatchList& out, const uint8_t* lineCells) const;
};

// Plus shape around its centre (looked for in cascades only).
class CrossShapeMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
    void DetectMatches(const MatchGrid& board, MatchList& out, const uint8_t* lineCells) const;
};

// T shape: the anchor is the junction.
class TshapedMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
    void DetectMatches(const MatchGrid& board, MatchList& out, const uint8_t* lineCells) const;
};

// L shape: the anchor is the corner.
class LshapedMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
    void DetectMatches(const MatchGrid& board, MatchList& out, const uint8_t* lineCells) const;
};

// 2x2 block with the same-coloured jewels bordering it (4 to 12 cells).
class SquareMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
    // Adds a bordering cell holding a jewel of the block's colour; its ice is not tested.
    static void CheckAddMatch(const MatchGrid& board, Match& match, int x, int y, TileColor color);
};

// Maximal runs of three or more along each row.
class HorizontalMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
};

// Maximal runs of three or more down each column, columns as the outer loop.
class VerticalMatchDetector final : public MatchDetector {
public:
    void DetectMatches(const MatchGrid& board, MatchList& out) const override;
};

}  // namespace Veldane::Game::Common
