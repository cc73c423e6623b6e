#include "game/popups/TutorialFocus.h"

#include <algorithm>
#include <limits>

#include "game/common/board/GameBoard.h"
#include "game/common/level/LevelTile.h"
#include "game/common/match/Match.h"
#include "game/common/match/MatchFinder.h"
#include "game/common/match/MatchGrid.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Popups {

using Common::GameBoard;
using Common::Match;

namespace {

bool Iced(const GameBoard& board, int x, int y) {
    const Common::LevelTile* r = board.level.TileAt(x, y);
    return r && (r->fwdElementType == Common::ForwardElementType::Ice1 ||
                 r->fwdElementType == Common::ForwardElementType::Ice2);
}

// A piece the level file placed itself: the designer's own first move is the one to teach.
bool PlacedByHand(const GameBoard& board, int index) {
    const Common::LevelTile* r = board.level.tiles[static_cast<size_t>(index)].get();
    const auto* jewel = dynamic_cast<const Common::JewelTile*>(r);
    return jewel && jewel->type != Common::JewelType::RandomLevelJewel;
}

struct Swap {
    int from = -1, to = -1;
    std::vector<int> cells;  // the wanted match's cells
    int handPlaced = 0;      // of those, placed by the level file
};

// The first swap (in reading order, the level's own pieces first) that makes the wanted shape
// with one of the two pieces it moves.
bool FindSwap(GameBoard& board, bool (*shape)(const Match&), Swap& best) {
    const int w = board.Width(), h = board.Height();
    board.FillMatchGrid();
    Common::MatchGrid grid = board.matchGrid;
    Common::MatchFinder finder;
    Common::MatchList matches;
    bool found = false;
    auto tryPair = [&](int x1, int y1, int x2, int y2) {
        const int a = x1 + y1 * w, b = x2 + y2 * w;
        Common::Tile* ta = board.newTiles[static_cast<size_t>(a)];
        Common::Tile* tb = board.newTiles[static_cast<size_t>(b)];
        if (!ta || !tb || board.IsUnmovable(a) || board.IsUnmovable(b)) return;
        if (!board.IsPossibleSwap(ta, tb)) return;
        const bool ja = grid.IsJewel(x1, y1), jb = grid.IsJewel(x2, y2);
        const Common::TileColor ca = grid.ColorAt(x1, y1), cb = grid.ColorAt(x2, y2);
        grid.SetCell(x1, y1, jb, cb, Iced(board, x1, y1));
        grid.SetCell(x2, y2, ja, ca, Iced(board, x2, y2));
        finder.CollectMatches(grid, true, matches);
        grid.SetCell(x1, y1, ja, ca, Iced(board, x1, y1));
        grid.SetCell(x2, y2, jb, cb, Iced(board, x2, y2));
        for (const Match& m : matches) {
            if (!(m.Contains(a) || m.Contains(b)) || !shape(m)) continue;
            int placed = 0;
            for (int c : m.cells) placed += PlacedByHand(board, c) ? 1 : 0;
            if (found && placed <= best.handPlaced) continue;
            // The hand drags the piece that is not part of the shape onto its place in it.
            const bool aMoves = m.Contains(b);
            best = {aMoves ? a : b, aMoves ? b : a, m.cells, placed};
            found = true;
        }
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x + 1 < w) tryPair(x, y, x + 1, y);
            if (y + 1 < h) tryPair(x, y, x, y + 1);
        }
    return found;
}

// The lit cell nearest the middle of all lit cells: the one a pointing hand stands for best.
int MiddleCell(const GameBoard& board, const std::vector<int>& cells) {
    const int w = board.Width();
    float cx = 0, cy = 0;
    for (int c : cells) {
        cx += static_cast<float>(c % w);
        cy += static_cast<float>(c / w);
    }
    cx /= static_cast<float>(cells.size());
    cy /= static_cast<float>(cells.size());
    int best = cells.front();
    float bestDistance = std::numeric_limits<float>::max();
    for (int c : cells) {
        const float dx = static_cast<float>(c % w) - cx, dy = static_cast<float>(c / w) - cy;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = c;
        }
    }
    return best;
}

}  // namespace

TutorialFocus TutorialFocus::Find(GameBoard& board, const TutorialAsk& ask) {
    TutorialFocus focus;
    if (board.Width() <= 0 || board.Height() <= 0) return focus;
    std::vector<int> marked;
    if (ask.cell)
        for (int i = 0; i < board.Width() * board.Height(); ++i)
            if (ask.cell(board, i)) marked.push_back(i);
    Swap swap;
    if (ask.shape && FindSwap(board, ask.shape, swap)) {
        focus.handFrom = swap.from;
        focus.handTo = swap.to;
        focus.cells = swap.cells;
        focus.cells.push_back(swap.from);
    } else if (!marked.empty()) {
        focus.handFrom = MiddleCell(board, marked);
    }
    focus.cells.insert(focus.cells.end(), marked.begin(), marked.end());
    std::sort(focus.cells.begin(), focus.cells.end());
    focus.cells.erase(std::unique(focus.cells.begin(), focus.cells.end()), focus.cells.end());
    return focus;
}

}  // namespace Veldane::Game::Popups
