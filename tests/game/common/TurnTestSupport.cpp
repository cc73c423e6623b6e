/*
 * Gives turn tests two ways to judge a board: a log of what happened and a check of what is left.
 * RecordingTrace turns each board callback into one text line whose first word names the event, so
 * tests can search the log by prefix through First and Count or print it whole.
 * CheckBoardConsistency looks at a board at rest and cross-checks its pieces, counters, swap list,
 * pools and layer objects against each other and the level's records. It returns a line per
 * problem, and an empty string means the board is whole.
 */
#include "game/common/TurnTestSupport.h"

#include <cmath>
#include <set>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/JsonEnum.h"
#include "game/common/board/GameBoard.h"
#include "game/common/match/MatchGrid.h"
#include "game/common/match/SequentialExplodeSystem.h"
#include "game/common/tiles/Tile.h"
#include "game/common/tiles/TilePool.h"

namespace TurnTest {

// Cells are numbered row by row, so with a width of 5 cell 7 reads "2,1". The width is the one
// given to the trace, which must match the board's.
std::string RecordingTrace::CellText(int cell) const {
    return std::to_string(cell % width) + "," + std::to_string(cell / width);
}

void RecordingTrace::OnSwap(int fromCell, int toCell, SwapResult result) {
    // Whatever is neither Kept nor Combo is written as "swungBack".
    const char* r = result == SwapResult::Kept ? "kept" : result == SwapResult::Combo ? "combo" : "swungBack";
    lines.push_back("swap " + CellText(fromCell) + ">" + CellText(toCell) + " " + r);
}

void RecordingTrace::OnMatch(MatchType type, const std::vector<int>& cells) {
    std::string line = std::string("match ") + MatchTypeName(type);
    for (int c : cells) line += " " + CellText(c);
    lines.push_back(line);
}

void RecordingTrace::OnSpecialQueued(SpecialJewelKind kind, int cell, TileColor color) {
    lines.push_back("queued " + std::string(Veldane::Engine::EnumToName(kind)) + " " + CellText(cell) + " " +
                    std::string(Veldane::Engine::EnumToName(color)));
}

void RecordingTrace::OnSpecialCreated(SpecialJewelKind kind, int cell, TileColor color) {
    lines.push_back("created " + std::string(Veldane::Engine::EnumToName(kind)) + " " + CellText(cell) + " " +
                    std::string(Veldane::Engine::EnumToName(color)));
}

// The list of cells is left out of the line, so a test cannot read the reach of an explosion from
// this log.
void RecordingTrace::OnExplosion(std::string_view tileClass, SpecialJewelKind kind, int cell,
                                 const std::vector<int>&) {
    lines.push_back("explosion " + std::string(tileClass) + " " +
                    std::string(Veldane::Engine::EnumToName(kind)) + " " + CellText(cell));
}

void RecordingTrace::OnLayerChange(int cell, std::string_view layer, std::string_view from,
                                   std::string_view to) {
    lines.push_back("layer " + CellText(cell) + " " + std::string(layer) + " " + std::string(from) + ">" +
                    std::string(to));
}

void RecordingTrace::OnBlockChange(int cell, SpecialBlockType from, SpecialBlockType to) {
    lines.push_back("block " + CellText(cell) + " " + std::string(Veldane::Engine::EnumToName(from)) + ">" +
                    std::string(Veldane::Engine::EnumToName(to)));
}

void RecordingTrace::OnGoalPick(std::string_view item, int cell) {
    lines.push_back("pick " + std::string(item) + " " + CellText(cell));
}

void RecordingTrace::OnMoveSpent(int movesLeft) {
    lines.push_back("move " + std::to_string(movesLeft));
}

void RecordingTrace::OnCascadeStep(int depth) {
    lines.push_back("cascade " + std::to_string(depth));
}

void RecordingTrace::OnEndOfTurnChanges(int randomJewels, int crystalsOff, int shellsSwitched) {
    lines.push_back("endOfTurn " + std::to_string(randomJewels) + " " + std::to_string(crystalsOff) + " " +
                    std::to_string(shellsSwitched));
}

// The second argument is dropped; the line holds just the moves left.
void RecordingTrace::OnTurnEnd(int movesLeft, int) {
    lines.push_back("turnEnd " + std::to_string(movesLeft));
}

// Returns the earliest matching line, or empty text when there is none. Lines are compared from
// their first character, so "move 1" also finds "move 19"; end the prefix with a space where a
// longer word or number could follow.
std::string RecordingTrace::First(std::string_view prefix) const {
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) return l;
    return "";
}

int RecordingTrace::Count(std::string_view prefix) const {
    int n = 0;
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

std::string RecordingTrace::All() const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

namespace {

// Tells layer pools from piece pools by address. A new layer pool must be added here, or its
// active objects would be counted as pieces and the total in CheckBoardConsistency would no longer
// agree.
bool IsLayerPool(const TilePool& pools, const Veldane::Core::ObjectPool* p) {
    for (auto* q : {pools.honeyPool, pools.ice1Pool, pools.ice2Pool, pools.chain1Pool, pools.chain2Pool,
                    pools.syrup1Pool, pools.syrup2Pool, pools.dust1Pool, pools.dust2Pool,
                    pools.lightBgTilePool, pools.darkBgTilePool})
        if (p == q) return true;
    return false;
}

}  // namespace

// Call it when the board has settled: falls, swaps, waves or fish still under way are reported as
// problems.
std::string CheckBoardConsistency(const GameBoard& b) {
    std::string problems;
    // Collects instead of stopping at the first problem, so one failed turn shows everything that
    // is wrong with it.
    auto fail = [&](const std::string& what) { problems += what + "\n"; };
    const int w = b.Width();
    std::set<const Tile*> seen;
    int pieces = 0;
    for (int i = 0; i < b.CellCount(); ++i) {
        const Tile* t = b.newTiles[static_cast<size_t>(i)];
        const std::string at = "cell " + std::to_string(i % w) + "," + std::to_string(i / w) + ": ";
        // An empty cell is no problem here; the pieces counted below are compared with the pools'
        // active objects further down.
        if (!t) continue;
        ++pieces;
        if (b.IsHole(i)) fail(at + "a piece in a hole");
        if (!t->IsActiveSelf()) fail(at + "an inactive (pooled) piece");
        if (t->x != i % w || t->y != i / w)
            fail(at + "the piece thinks it is at " + std::to_string(t->x) + "," + std::to_string(t->y));
        const auto p = t->Position(), q = b.GetTilePosition(i);
        // Positions are floats, so a difference of up to 0.001 on either axis is accepted.
        if (std::fabs(p.x - q.x) > 1e-3f || std::fabs(p.y - q.y) > 1e-3f)
            fail(at + "the piece is off its cell's position");
        if (t->IsDropOrKeep() || t->isSwap() || t->isFadeUp() || t->isFadeDown())
            fail(at + "the piece still moves");
        // insert reports false for a pointer already in the set, which means that an earlier cell
        // holds the same piece.
        if (!seen.insert(t).second) fail(at + "the piece is in two cells");
    }
    if (b.explodedSpecialJewelCount != 0)
        fail("waves still counted: " + std::to_string(b.explodedSpecialJewelCount));
    if (b.sequentialExplodeSystem && b.sequentialExplodeSystem->sequentialCount() != 0)
        fail("waves still running");
    if (b.runningColorbombCount != 0) fail("colour bombs still counted");
    if (b.fishMoveCount != 0 || !b.fishDataList.empty() || !b.fishTargetIndexList.empty())
        fail("fish still counted");
    if (b.tileDropTweenMoveCount != 0)
        fail("falls still counted: " + std::to_string(b.tileDropTweenMoveCount));
    if (b.gravityIndex != 0 || b.waitGravity) fail("gravity still running or asked for");
    if (!b.createSpecialJewelDataList.empty()) fail("special jewels still queued");
    if (!b.holeDropTileList.empty()) fail("pieces still sinking into holes");
    if (b.currentlySwapping) fail("a swap still running");
    // The hole pass visits only the cells right over a hole, from what it read of the level.
    if (b.HoleMaskRead()) {
        std::vector<int> rims;
        // The lists are compared element by element, so this must follow the board's order:
        // columns from left to right, each from the bottom up. It starts at Height() - 2 because
        // the last row has nothing below it.
        for (int x = 0; x < w; ++x)
            for (int y = b.Height() - 2; y >= 0; --y)
                if (!b.IsHole(x + y * w) && b.IsHole(x + (y + 1) * w)) rims.push_back(x + y * w);
        if (rims != b.HoleRimsRead()) fail("the hole pass reads other cells than those over a hole");
    }

    // The swap search's answer by cell, while it still answers for these pieces, is its list, and
    // the list is what exchanging each pair of the quiet board says.
    if (const uint8_t* pairs = b.CurrentSwapPairs(b.newTiles)) {
        const size_t n = static_cast<size_t>(b.CellCount());
        std::vector<uint8_t> listed(n, 0);
        for (const GameBoard::Swap& s : b.possibleSwaps) {
            const Tile* ta = s.tileA ? s.tileA->GetComponent<Tile>() : nullptr;
            const Tile* tb = s.tileB ? s.tileB->GetComponent<Tile>() : nullptr;
            // A swap whose object is null or has no Tile gets -1 and is reported as no pair below.
            const int ca = ta ? ta->x + ta->y * w : -1, cb = tb ? tb->x + tb->y * w : -1;
            // With w = 5, cell 7 may pair with 8 or 12. Cells 4 and 5 would pass too, although
            // they lie on different rows; the comparison with truth reports that, since truth has
            // no right bit in the last column.
            if (ca < 0 || cb < 0 || (cb != ca + 1 && cb != ca + w)) {
                fail("a listed swap is no pair of neighbours in reading order");
                continue;
            }
            // Each pair is noted at its left or upper cell, and the bits are or-ed because one
            // cell can have both a right and a down swap.
            listed[static_cast<size_t>(ca)] |= cb == ca + 1 ? GameBoard::kSwapRight : GameBoard::kSwapDown;
        }
        // The expected answer is worked out afresh from the pieces and the level's ice, without
        // using the board's own swap list.
        MatchGrid grid;
        grid.Resize(w, b.Height());
        for (int i = 0; i < b.CellCount(); ++i) {
            const Tile* t = b.newTiles[static_cast<size_t>(i)];
            const LevelTile* r = b.level.tiles[static_cast<size_t>(i)].get();
            const bool jewel = t && t->tileType == TileType::Jewel;
            // Pieces that are not jewels enter the grid without a colour.
            grid.SetCell(i % w, i / w, jewel, jewel ? t->color : TileColor::None,
                         r && (r->fwdElementType == ForwardElementType::Ice1 || r->fwdElementType == ForwardElementType::Ice2));
        }
        for (int i = 0; i < b.CellCount(); ++i) {
            const int x = i % w, y = i / w;
            uint8_t truth = 0;
            if (!b.IsUnmovable(i)) {
                // Bounds are tested first, so i + 1 stays on the same row and i + w stays on the
                // board. Both cells must be movable for the exchange to count.
                if (x + 1 < w && !b.IsUnmovable(i + 1) && grid.ExchangeMakesMatch(x, y, x + 1, y)) truth |= GameBoard::kSwapRight;
                if (y + 1 < b.Height() && !b.IsUnmovable(i + w) && grid.ExchangeMakesMatch(x, y, x, y + 1))
                    truth |= GameBoard::kSwapDown;
            }
            const std::string at = "cell " + std::to_string(x) + "," + std::to_string(y) + ": ";
            // Two separate comparisons: the first catches a mask that differs from the list, the
            // second catches both agreeing on a wrong answer.
            if (pairs[i] != listed[static_cast<size_t>(i)]) fail(at + "the swap search by cell is not its list");
            if (pairs[i] != truth) fail(at + "the swap search does not say what exchanging the pieces says");
        }
    }

    // Every active piece of the pools is on the board; every active layer object is shown.
    if (const TilePool* pools = b.tilePool) {
        int activePieces = 0;
        pools->ForEachPool([&](const Veldane::Core::ObjectPool& p) {
            if (!IsLayerPool(*pools, &p)) activePieces += p.activeCount();
            // Guards against pools that keep growing from turn to turn. A board of 25 cells allows
            // a peak of 4 * 25 + 64 = 164 objects per pool.
            if (p.highWater() > 4 * b.CellCount() + 64)
                fail("pool " + p.templatePath + " grew to " + std::to_string(p.highWater()));
        });
        // A colour bomb is active only on the board; pieces sinking into a hole are counted above.
        if (activePieces != pieces)
            fail("active pieces " + std::to_string(activePieces) + " but " + std::to_string(pieces) +
                 " on the board");
    }
    // Compares one kind of layer object with the level's records in both directions: an object
    // without its record fails, and so does a record without its object. The predicate `has` is
    // called just for cells that have a record.
    auto checkLayer = [&](const std::vector<Veldane::Engine::GameObject*>& objects, auto has,
                          const char* name) {
        for (int i = 0; i < b.CellCount(); ++i) {
            // A list shorter than the board counts as showing nothing in the cells beyond its end.
            const bool shown = static_cast<size_t>(i) < objects.size() && objects[static_cast<size_t>(i)];
            const LevelTile* r = b.level.tiles[static_cast<size_t>(i)].get();
            if (shown != (r && has(*r) && !b.IsHole(i)))
                fail(std::string(name) + " at " + std::to_string(i % w) + "," + std::to_string(i / w) +
                     " does not match its cell");
            if (shown && !objects[static_cast<size_t>(i)]->activeSelf())
                fail(std::string(name) + " object inactive");
        }
    };
    checkLayer(
        b.honeys, [](const LevelTile& r) { return r.elementType == ElementType::Honey; }, "honey");
    checkLayer(
        b.syrups1, [](const LevelTile& r) { return r.elementType == ElementType::Syrup1; }, "syrup 1");
    checkLayer(
        b.syrups2, [](const LevelTile& r) { return r.elementType == ElementType::Syrup2; }, "syrup 2");
    checkLayer(
        b.dust1, [](const LevelTile& r) { return r.elementType == ElementType::Dust1; }, "dust 1");
    checkLayer(
        b.dust2, [](const LevelTile& r) { return r.elementType == ElementType::Dust2; }, "dust 2");
    // Each ice strength has its own list, so an object left in ices1 after its record became Ice2
    // fails here, and the absent ice 2 object fails in the next call.
    checkLayer(
        b.ices1, [](const LevelTile& r) { return r.fwdElementType == ForwardElementType::Ice1; }, "ice 1");
    checkLayer(
        b.ices2, [](const LevelTile& r) { return r.fwdElementType == ForwardElementType::Ice2; }, "ice 2");
    checkLayer(
        b.chain1, [](const LevelTile& r) { return r.fwdElementType == ForwardElementType::Chain1; },
        "chain 1");
    checkLayer(
        b.chain2, [](const LevelTile& r) { return r.fwdElementType == ForwardElementType::Chain2; },
        "chain 2");
    return problems;
}

}  // namespace TurnTest
