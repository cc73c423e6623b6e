#pragma once
#include <cstdint>
#include <vector>

#include "game/common/match/Match.h"
#include "game/common/match/MatchDetector.h"
#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

// Runs the six detectors and the plus-shape scan over a board and combines their results by the
// fixed precedence into the ordered list one resolution pass works through. Keeps its scratch
// lists between passes.
class MatchFinder {
public:
    // Fills `result` (cleared first). The plus shape is looked for only when `isPlayerMatch` is
    // false: a plus made by the player's swap resolves as its lines.
    void CollectMatches(const MatchGrid& board, bool isPlayerMatch, MatchList& result);

    // Appends every match of `second` that shares no cell with any match of `first`.
    void DetectMatchInMatch(MatchList& matches, const MatchList& first, const MatchList& second);
    // Appends every square sharing no cell with a vertical or horizontal line of 4 or more.
    void DetectSquareInLineMatch(MatchList& matches, const MatchList& squareMatches,
                                 const MatchList& verticalMatches, const MatchList& horizontalMatches);
    // Appends every line of more than 3 cells.
    static void DetectLongLine(MatchList& matches, const MatchList& lineMatches);

    ColorbombMatchDetector colorbombMatchDetector;
    CrossShapeMatchDetector crossShapeMatchDetector;
    TshapedMatchDetector tShapedMatchDetector;
    LshapedMatchDetector lShapedMatchDetector;
    SquareMatchDetector squareMatchDetector;
    HorizontalMatchDetector horizontalMatchDetector;
    VerticalMatchDetector verticalMatchDetector;

private:
    // Marks cells of a group with a fresh stamp so overlap tests need no clearing.
    void Mark(const MatchList& group, int minCount);
    bool SharesMarked(const Match& match) const;

    MatchList cb, cross, tShape, lShape, square, horizontal, vertical;
    std::vector<uint32_t> marks;
    std::vector<uint8_t> lineCells;  // MatchDetector::kInRow / kInColumn by cell
    // The key grid of the last pass that found nothing. Without a line or a 2x2 block there is
    // no shape at all, whoever asks; a board asked again unchanged (a settle, then the turn's
    // end) finds nothing again.
    std::vector<uint8_t> quietKeys;
    int quietWidth = -1;
    uint32_t stamp = 0;
};

}  // namespace Veldane::Game::Common
