#include "game/common/match/MatchFinder.h"

#include <algorithm>

namespace Veldane::Game::Common {

void MatchFinder::Mark(const MatchList& group, int minCount) {
    if (++stamp == 0) {  // wrapped: start the stamps over
        for (auto& m : marks) m = 0;
        stamp = 1;
    }
    for (const Match& m : group) {
        if (m.count() < minCount) continue;
        for (int cell : m.cells) marks[static_cast<size_t>(cell)] = stamp;
    }
}

bool MatchFinder::SharesMarked(const Match& match) const {
    for (int cell : match.cells)
        if (marks[static_cast<size_t>(cell)] == stamp) return true;
    return false;
}

void MatchFinder::DetectMatchInMatch(MatchList& matches, const MatchList& first, const MatchList& second) {
    Mark(first, 0);
    for (const Match& m : second)
        if (!SharesMarked(m)) matches.Append(m);
}

void MatchFinder::DetectSquareInLineMatch(MatchList& matches, const MatchList& squareMatches,
                                          const MatchList& verticalMatches,
                                          const MatchList& horizontalMatches) {
    Mark(verticalMatches, 4);
    // The second Mark would start a new stamp, so lines of both directions go under one stamp.
    for (const Match& m : horizontalMatches) {
        if (m.count() < 4) continue;
        for (int cell : m.cells) marks[static_cast<size_t>(cell)] = stamp;
    }
    for (const Match& m : squareMatches)
        if (!SharesMarked(m)) matches.Append(m);
}

void MatchFinder::DetectLongLine(MatchList& matches, const MatchList& lineMatches) {
    for (const Match& m : lineMatches)
        if (m.count() > 3) matches.Append(m);
}

void MatchFinder::CollectMatches(const MatchGrid& board, bool isPlayerMatch, MatchList& result) {
    result.Clear();
    const size_t cellCount = static_cast<size_t>(board.width() * board.height());
    if (marks.size() != cellCount) marks.assign(cellCount, 0);
    if (board.width() == quietWidth && board.KeyGrid() == quietKeys) return;
    for (MatchList* list : {&cb, &cross, &tShape, &lShape, &square, &horizontal, &vertical}) list->Clear();

    // The lines first: every other shape but the square holds one through its anchor, so with
    // no line there is nothing more to look for, and with lines only their cells are anchors.
    // Most passes hold one kind of line or none: the sweeps for the kinds that are absent go.
    const uint8_t present = board.ShapesPresent();
    if (present & MatchGrid::kRowRun) horizontalMatchDetector.DetectMatches(board, horizontal);
    if (present & MatchGrid::kColumnRun) verticalMatchDetector.DetectMatches(board, vertical);
    if (present & MatchGrid::kBlock) squareMatchDetector.DetectMatches(board, square);
    if (horizontal.empty() && vertical.empty() && square.empty()) {
        quietKeys = board.KeyGrid();
        quietWidth = board.width();
        return;
    }
    if (!horizontal.empty() || !vertical.empty()) {
        if (lineCells.size() != cellCount) lineCells.resize(cellCount);
        std::fill(lineCells.begin(), lineCells.end(), uint8_t{0});
        // Five in a line needs a run of five, and the plus, T and L shapes a cell where a row run
        // crosses a column run; most passes have neither, and then those sweeps find nothing.
        bool longRun = false, crossing = false;
        for (const Match& m : horizontal) {
            longRun |= m.count() >= 5;
            for (int cell : m.cells) lineCells[static_cast<size_t>(cell)] |= MatchDetector::kInRow;
        }
        for (const Match& m : vertical) {
            longRun |= m.count() >= 5;
            for (int cell : m.cells) {
                uint8_t& bits = lineCells[static_cast<size_t>(cell)];
                crossing |= bits != 0;
                bits |= MatchDetector::kInColumn;
            }
        }
        if (longRun) colorbombMatchDetector.DetectMatches(board, cb, lineCells.data());
        if (crossing) {
            if (!isPlayerMatch) crossShapeMatchDetector.DetectMatches(board, cross, lineCells.data());
            tShapedMatchDetector.DetectMatches(board, tShape, lineCells.data());
            lShapedMatchDetector.DetectMatches(board, lShape, lineCells.data());
        }
    }

    auto appendAll = [&result](const MatchList& list) {
        for (const Match& m : list) result.Append(m);
    };

    if (!cb.empty()) {
        appendAll(cb);
        for (const MatchList* list : {&tShape, &lShape, &square, &horizontal, &vertical})
            DetectMatchInMatch(result, cb, *list);
    } else if (!cross.empty()) {
        appendAll(cross);
        for (const MatchList* list : {&square, &horizontal, &vertical})
            DetectMatchInMatch(result, cross, *list);
    } else if (!tShape.empty()) {
        appendAll(tShape);
        for (const MatchList* list : {&square, &horizontal, &vertical})
            DetectMatchInMatch(result, tShape, *list);
    } else if (!lShape.empty()) {
        appendAll(lShape);
        for (const MatchList* list : {&square, &horizontal, &vertical})
            DetectMatchInMatch(result, lShape, *list);
    } else if (!square.empty()) {
        DetectSquareInLineMatch(result, square, vertical, horizontal);
        DetectLongLine(result, horizontal);
        DetectLongLine(result, vertical);
    } else if (!horizontal.empty()) {
        appendAll(horizontal);
        DetectMatchInMatch(result, horizontal, vertical);
    } else {
        appendAll(vertical);
    }
}

}  // namespace Veldane::Game::Common
