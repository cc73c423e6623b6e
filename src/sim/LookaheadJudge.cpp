/*
 * Turns a board into an Outlook that can be ranked against other boards of the same level. The
 * constructor stores the starting layers of the cells and the cover over the gold bars; Judge then
 * reads a later board against them, adding a share per goal to a credit for the specials held. The
 * stored vectors are indexed by cell and by bar, so a judged board must have the layout of the
 * start board. Judging leaves the stored start untouched, so one judge serves many boards.
 */
#include "sim/LookaheadJudge.h"

#include <algorithm>
#include <functional>

#include "game/common/board/GameBoard.h"
#include "game/common/level/Goal.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {

// Layers still to clear on a cell before a bar under it can come free.
int Cover(ElementType e) {
    switch (e) {
        case ElementType::Syrup2:
        case ElementType::Dust2:
            return 2;
        case ElementType::None:
            return 0;
        default:
            return 1;  // single syrup or dust; honey holds a bar down as well
    }
}

// A cell without a level record counts as bare.
ElementType ElementAt(const GameBoard& board, int index) {
    const LevelTile* record = board.level.tiles[static_cast<size_t>(index)].get();
    return record ? record->elementType : ElementType::None;
}

ForwardElementType ForwardAt(const GameBoard& board, int index) {
    const LevelTile* record = board.level.tiles[static_cast<size_t>(index)].get();
    return record ? record->fwdElementType : ForwardElementType::None;
}

// What the player has taken from the board toward a goal, icons still flying included.
int Taken(const Goal& goal, const GameState& state) {
    if (dynamic_cast<const ReachScoreGoal*>(&goal)) return state.score;
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(&goal)) return state.preCollectedCandies[g->jewelType];
    if (const auto* g = dynamic_cast<const CollectElementGoal*>(&goal))
        return state.preCollectedElements[g->elementType];
    if (const auto* g = dynamic_cast<const CollectForwardElementGoal*>(&goal))
        return state.preCollectedFwdElements[g->fwdElementType];
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(&goal))
        return state.preCollectedSpecialBlocks[g->specialBlockType];
    if (dynamic_cast<const CollectGoldBarGoal*>(&goal)) return state.preGoldBarMissionCount;
    if (const auto* g = dynamic_cast<const CollectCollectableGoal*>(&goal))
        return state.preCollectedCollectables[g->collectableType];
    // A goal of a type not tested above reports its own count.
    return goal.Collected(state);
}

void ForEachBlock(const GameBoard& board, SpecialBlockType type, const std::function<void(int)>& visit) {
    for (int index = 0; index < board.CellCount(); ++index) {
        const Tile* t = board.GetNewTileDirect(index);
        if (t && t->tileType == TileType::SpecialBlock && static_cast<const SpecialBlock*>(t)->type == type)
            visit(index);
    }
}

}  // namespace

// Progress is a sum of fractions, so values within 1e-9 of each other count as equal and the score
// decides; rounding alone must not rank two boards.
bool Outlook::operator>(const Outlook& o) const {
    if (outcome != o.outcome) return outcome > o.outcome;
    if (progress > o.progress + 1e-9) return true;
    if (o.progress > progress + 1e-9) return false;
    return score > o.score;
}

LookaheadJudge::LookaheadJudge(const GameBoard& start) {
    const int n = start.CellCount();
    startElements.resize(static_cast<size_t>(n));
    startForwards.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        startElements[static_cast<size_t>(i)] = ElementAt(start, i);
        startForwards[static_cast<size_t>(i)] = ForwardAt(start, i);
    }
    // Cover is summed over the bar's cells: one cell of Dust2 and one of Dust1 start a bar at 3.
    // The order of the pushes keeps barCover in step with goldbarLevelDatas.
    for (const GameBoard::GoldBarLevelData& bar : start.goldbarLevelDatas) {
        int cover = 0;
        for (int index : bar.indexes) cover += Cover(ElementAt(start, index));
        barCover.push_back(cover);
    }
}

Outlook LookaheadJudge::Judge(const GameBoard& board, std::string_view state) const {
    Outlook o;
    o.outcome = state == "won" ? 1 : (state == "lost" ? -1 : 0);
    // Shares are summed per goal whatever the size of its target: 5 of 10 and 50 of 100 both add
    // 0.5.
    for (int i = 0; i < static_cast<int>(board.level.goals.size()); ++i) o.progress += Share(board, i);
    o.progress += SpecialsCredit(board);
    o.score = board.gameState.score;
    return o;
}

double LookaheadJudge::Share(const GameBoard& board, int goalIndex) const {
    const Goal& goal = *board.level.goals[static_cast<size_t>(goalIndex)];
    const int target = goal.Target();
    // A goal with no target adds nothing, which also keeps the division below away from zero.
    if (target <= 0) return 0.0;
    // Surplus is cut off, so 12 taken of 10 cannot make up for another goal that lags.
    const int taken = std::min(Taken(goal, board.gameState), target);
    const int needed = target - taken;
    double credit = 0.0;
    if (needed > 0) {
        if (dynamic_cast<const CollectGoldBarGoal*>(&goal)) {
            credit = GoldBarCredit(board, needed);
        } else if (const auto* e = dynamic_cast<const CollectElementGoal*>(&goal)) {
            // Double dust is counted as dust only when its second layer goes.
            if (e->elementType == ElementType::Dust1) credit = DustCredit(board);
        } else if (const auto* b = dynamic_cast<const CollectSpecialBlockGoal*>(&goal)) {
            if (b->specialBlockType == SpecialBlockType::Orange) credit = OrangeCredit(board);
            if (b->specialBlockType == SpecialBlockType::CrystalOn) credit = CrystalCredit(board);
        } else if (const auto* c = dynamic_cast<const CollectCollectableGoal*>(&goal)) {
            credit = AnchorCredit(board, c->collectableType);
        }
    }
    // With target 10 and 7 taken, a credit of 1.2 gives 0.82; a credit of 5 is cut to the 3 still
    // needed and gives 1.
    return (static_cast<double>(taken) + std::min(credit, static_cast<double>(needed))) / static_cast<double>(target);
}

double LookaheadJudge::GoldBarCredit(const GameBoard& board, int needed) const {
    // The bars nearest to coming free serve the goal first.
    std::vector<double> credits;
    const size_t bars = std::min(board.goldbarLevelDatas.size(), barCover.size());
    for (size_t i = 0; i < bars; ++i) {
        const GameBoard::GoldBarLevelData& bar = board.goldbarLevelDatas[i];
        // A bar that started bare has no cover to divide by, and a collected one is past partial
        // credit.
        if (bar.collected || barCover[i] <= 0) continue;
        int cover = 0;
        for (int index : bar.indexes) cover += Cover(ElementAt(board, index));
        // Cover that has grown beyond its start counts as nothing cleared instead of a negative
        // share. A bar down from 4 layers to 1 earns 0.6 * 3 / 4 = 0.45.
        const int cleared = std::max(0, barCover[i] - cover);
        credits.push_back(BAR_UNCOVERED * static_cast<double>(cleared) / static_cast<double>(barCover[i]));
    }
    std::sort(credits.begin(), credits.end(), std::greater<>());
    double sum = 0.0;
    // With two bars needed and credits of 0.45, 0.3 and 0.1, the sum is 0.75.
    for (size_t i = 0; i < credits.size() && static_cast<int>(i) < needed; ++i) sum += credits[i];
    return sum;
}

double LookaheadJudge::DustCredit(const GameBoard& board) const {
    // A cell that began as Dust1 shows no work done, hence the look at the start: three cells worn
    // from Dust2 give 1.5.
    int worn = 0;
    for (int i = 0; i < board.CellCount(); ++i)
        if (startElements[static_cast<size_t>(i)] == ElementType::Dust2 && ElementAt(board, i) == ElementType::Dust1)
            ++worn;
    return DUST_WORN * worn;
}

double LookaheadJudge::OrangeCredit(const GameBoard& board) const {
    int thawing = 0;
    // The ice is compared on the cell where the orange lies now, in the start record and in the
    // present one.
    ForEachBlock(board, SpecialBlockType::Orange, [&](int index) {
        if (startForwards[static_cast<size_t>(index)] == ForwardElementType::Ice2 &&
            ForwardAt(board, index) == ForwardElementType::Ice1)
            ++thawing;
    });
    return ORANGE_THAWING * thawing;
}

double LookaheadJudge::CrystalCredit(const GameBoard& board) const {
    // Nothing is compared with the start here: a crystal counts as long as it is lit on this
    // board.
    int lit = 0;
    ForEachBlock(board, SpecialBlockType::CrystalOn, [&](int) { ++lit; });
    return CRYSTAL_LIT * lit;
}

double LookaheadJudge::SpecialsCredit(const GameBoard& board) const {
    // This credit belongs to no goal, so no target caps it: two special jewels and a colour bomb
    // add 0.6 to the progress.
    double credit = 0.0;
    for (int i = 0; i < board.CellCount(); ++i) {
        const Tile* t = board.GetNewTileDirect(i);
        if (!t) continue;
        if (t->tileType == TileType::ColorBomb)
            credit += COLOUR_BOMB_HELD;
        else if (t->tileType == TileType::Jewel && static_cast<const Jewel*>(t)->IsSpecialJewel())
            credit += SPECIAL_HELD;
    }
    return credit;
}

double LookaheadJudge::AnchorCredit(const GameBoard& board, CollectableType type) const {
    // An anchor leaves once it is the lowest piece of its column: what counts is how many of
    // the column's cells still lie under it, holes passed.
    const int w = board.Width(), h = board.Height();
    double credit = 0.0;
    for (int x = 0; x < w; ++x) {
        int depth = 0;
        for (int y = 0; y < h; ++y) depth += board.IsHole(x + y * w) ? 0 : 1;
        // With a single cell, depth - 1 would be zero in the division below.
        if (depth < 2) continue;
        int below = 0;
        // The last row is the bottom, so the scan climbs and `below` holds the cells already
        // passed.
        for (int y = h - 1; y >= 0; --y) {
            const int index = x + y * w;
            if (board.IsHole(index)) continue;
            const Tile* t = board.GetNewTileDirect(index);
            // In a column of 5 cells, an anchor with one cell under it earns 0.7 * (1 - 1/4) =
            // 0.525, and one at the top earns 0.
            if (t && t->tileType == TileType::Collectable && static_cast<const Collectable*>(t)->type == type)
                credit += ANCHOR_AT_EXIT * (1.0 - static_cast<double>(below) / static_cast<double>(depth - 1));
            // Empty cells count as well, since only holes were skipped.
            ++below;
        }
    }
    return credit;
}

}  // namespace Veldane::Game::Common
