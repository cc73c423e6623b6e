/*
 * Picks swaps and boosters for an automatic player. A choice starts by collecting the neighbouring
 * pairs the game would accept into one candidate list; the random bot then draws from it, while
 * otherwise each candidate is scored and the best one wins. Scoring tries a swap on a private copy
 * of the match grid and counts how far the resulting matches serve the level's goals. The goal
 * flags, candidates and grid copy are members shared between the steps, so candidates must be
 * found and goals read before anything is ranked. Boosters are weighed separately, at most one
 * between two swap choices.
 */
#include "sim/SimBot.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Goal.h"
#include "game/common/match/ComboDetector.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {

// The bot draws from a stream of its own, apart from the game's.
constexpr uint64_t kBotStream = 0x9E3779B97F4A7C15ull;

// Folds the second stage of an element into the first, so a goal naming either stage matches a
// cell holding either. ReadGoals and CellGoalHits must both go through this, or their flag indexes
// would stop agreeing.
ElementType ElementFamily(ElementType e) {
    switch (e) {
        case ElementType::Syrup2:
            return ElementType::Syrup1;
        case ElementType::Dust2:
            return ElementType::Dust1;
        default:
            return e;
    }
}

ForwardElementType ForwardFamily(ForwardElementType f) {
    switch (f) {
        case ForwardElementType::Ice2:
            return ForwardElementType::Ice1;
        case ForwardElementType::Chain2:
            return ForwardElementType::Chain1;
        default:
            return f;
    }
}

// On and off states fold together as well as the numbered stages: a goal for LampOn also counts a
// LampOff block.
SpecialBlockType BlockFamily(SpecialBlockType b) {
    switch (b) {
        case SpecialBlockType::Barrel2:
            return SpecialBlockType::Barrel1;
        case SpecialBlockType::WoodenBox2:
            return SpecialBlockType::WoodenBox1;
        case SpecialBlockType::CrystalOff:
            return SpecialBlockType::CrystalOn;
        case SpecialBlockType::LampOff:
            return SpecialBlockType::LampOn;
        case SpecialBlockType::SeaShellOff:
            return SpecialBlockType::SeaShellOn;
        default:
            return b;
    }
}

// A straight line needs four cells or more, so a plain three earns nothing. End never earns one,
// and the remaining match types do whatever their size.
bool EarnsSpecial(const Match& m) {
    switch (m.type) {
        case MatchType::Horizontal:
        case MatchType::Vertical:
            return m.count() >= 4;
        case MatchType::End:
            return false;
        default:
            return true;
    }
}

}  // namespace

// Mixing the constant into the seed means a bot given the game's own seed still starts its
// generator from a different value, while equal seeds give equal bots.
SimBot::SimBot(SimBotKind kind, uint64_t seed) : botKind(kind), rng(seed ^ kBotStream) {}

// Rebuilds the candidate list from the current board. Each cell is paired only with its right and
// lower neighbour, so a pair appears once, with (x1, y1) as its left or upper cell. The row-by-row
// order matters: Choose and Ranked settle equal scores by it.
void SimBot::FindCandidates(GameBoard& board) {
    candidates.clear();
    gridRead = false;  // read by the first Rank: the random bot never needs it
    const int w = board.Width(), h = board.Height();
    const size_t n = static_cast<size_t>(w * h);
    movable.resize(n);
    comboRoles.resize(n);
    for (size_t i = 0; i < n; ++i) {
        movable[i] = !board.IsUnmovable(static_cast<int>(i));  // a piece is there, and it may move
        comboRoles[i] = ComboDetector::ComboRole(board.newTiles[i]);
    }
    // The board may have no pair flags to give for these tiles, in which case the same per-cell
    // flags are worked out here from its list of possible swaps.
    const uint8_t* listed = board.CurrentSwapPairs(board.newTiles);
    if (!listed) listed = ListedPairs(board);
    const uint8_t* mv = movable.data();
    const uint8_t* roles = comboRoles.data();
    Tile* const* tiles = board.newTiles.data();
    // The pair the dragged piece at j makes with the one at i is a combo (Classify only asked
    // when both roles allow one).
    auto isCombo = [roles, tiles](int j, int i) {
        // Classify has to be given somewhere to put the kind, but only its yes or no is used here.
        ComboKind kind;
        return ComboDetector::MayCombo(roles[j], roles[i]) && ComboDetector::Classify(tiles[j], tiles[i], kind);
    };
    // A pair the game keeps: listed among the board's possible swaps, or a combo.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = x + y * w;
            if (!mv[i]) continue;
            if (x + 1 < w && mv[i + 1]) {
                const bool combo = isCombo(i + 1, i);
                if (combo || (listed[i] & GameBoard::kSwapRight)) candidates.push_back({{x, y, x + 1, y}, combo, 0});
            }
            if (y + 1 < h && mv[i + w]) {
                const bool combo = isCombo(i + w, i);
                if (combo || (listed[i] & GameBoard::kSwapDown)) candidates.push_back({{x, y, x, y + 1}, combo, 0});
            }
        }
    }
}

// Turns the board's possible swaps into right and down flags, one byte per cell. The result points
// into swapFlags, so it holds only until the next call refills that buffer.
const uint8_t* SimBot::ListedPairs(const GameBoard& board) {
    const int w = board.Width(), h = board.Height();
    const size_t n = static_cast<size_t>(w * h);
    // Puts the lower address first, so a swap listed as (a, b) and a lookup for (b, a) give the
    // same key.
    auto ordered = [](const void* a, const void* b) {
        const auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
        return pa < pb ? std::make_pair(pa, pb) : std::make_pair(pb, pa);
    };
    // By the cell each listed piece says it is in, while it is there; otherwise by the pair of
    // pieces in each two neighbouring cells.
    swapFlags.assign(n, 0);
    // A single piece that cannot be placed gives up the whole quick pass, since its pair would
    // otherwise be lost without notice.
    bool byCell = true;
    for (const GameBoard::Swap& s : board.possibleSwaps) {
        const Tile* ta = s.tileA ? s.tileA->GetComponent<Tile>() : nullptr;
        const Tile* tb = s.tileB ? s.tileB->GetComponent<Tile>() : nullptr;
        auto cellOf = [&](const Tile* t) {
            // A piece's own coordinates are trusted only if the grid holds that very piece there;
            // a missing, out-of-range or displaced one gives -1.
            if (!t || t->x < 0 || t->y < 0 || t->x >= w || t->y >= h) return -1;
            const int c = t->x + t->y * w;
            return board.newTiles[static_cast<size_t>(c)] == t ? c : -1;
        };
        const int ca = cellOf(ta), cb = cellOf(tb);
        if (ca < 0 || cb < 0) {
            byCell = false;
            break;
        }
        // The flag belongs to the left or upper cell, which has the lower index. The column test
        // stops a wrap: on a board 8 wide, cells 7 and 8 differ by one but lie on different rows.
        // Pairs that are not neighbours set no flag.
        const int lo = ca < cb ? ca : cb, hi = ca < cb ? cb : ca;
        if (hi == lo + 1 && lo % w != w - 1)
            swapFlags[static_cast<size_t>(lo)] |= GameBoard::kSwapRight;
        else if (hi == lo + w)
            swapFlags[static_cast<size_t>(lo)] |= GameBoard::kSwapDown;
    }
    if (byCell) return swapFlags.data();
    swapPairs.clear();
    for (const GameBoard::Swap& s : board.possibleSwaps) swapPairs.push_back(ordered(s.tileA, s.tileB));
    std::sort(swapPairs.begin(), swapPairs.end());
    // Clears the flags the quick pass had set before it broke off.
    swapFlags.assign(n, 0);
    auto isListed = [&](size_t i, size_t j) {
        const Tile* a = board.newTiles[i];
        const Tile* b = board.newTiles[j];
        // The swap list refers to game objects while the grid holds Tile components, so the lookup
        // goes through each tile's object.
        return a && b && std::binary_search(swapPairs.begin(), swapPairs.end(), ordered(&a->Object(), &b->Object()));
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(x + y * w);
            if (x + 1 < w && isListed(i, i + 1)) swapFlags[i] |= GameBoard::kSwapRight;
            if (y + 1 < h && isListed(i, i + static_cast<size_t>(w))) swapFlags[i] |= GameBoard::kSwapDown;
        }
    }
    return swapFlags.data();
}

// Starts from cleared flags so nothing carries over from goals read earlier. Only the kind of each
// goal is noted, not its amount, and goal types not tested here leave no mark. The masks keep the
// indexes within 0 to 7, or 0 to 15 for blocks.
void SimBot::ReadGoals(const GameBoard& board) {
    for (bool& b : wantsElement) b = false;
    for (bool& b : wantsForward) b = false;
    for (bool& b : wantsBlock) b = false;
    wantsGoldBar = wantsCollectable = false;
    for (const auto& g : board.level.goals) {
        if (auto* e = dynamic_cast<const CollectElementGoal*>(g.get()))
            wantsElement[static_cast<int>(ElementFamily(e->elementType)) & 7] = true;
        else if (auto* f = dynamic_cast<const CollectForwardElementGoal*>(g.get()))
            wantsForward[static_cast<int>(ForwardFamily(f->fwdElementType)) & 7] = true;
        else if (auto* b = dynamic_cast<const CollectSpecialBlockGoal*>(g.get()))
            wantsBlock[static_cast<int>(BlockFamily(b->specialBlockType)) & 15] = true;
        else if (dynamic_cast<const CollectGoldBarGoal*>(g.get()))
            wantsGoldBar = true;
        else if (dynamic_cast<const CollectCollectableGoal*>(g.get()))
            wantsCollectable = true;
    }
}

// The sum is a weight, not a count of distinct items: a wanted block beside two cells of the match
// adds two.
int SimBot::GoalHits(const GameBoard& board, const Match& m) const {
    int hits = 0;
    for (int cell : m.cells) hits += CellGoalHits(board, cell);
    return hits;
}

// Counts what clearing one cell would do for the goals: its own element, gold bar and forward
// element, a wanted block on it or beside it, and a collectable above it. It relies on the flags
// from the latest ReadGoals.
int SimBot::CellGoalHits(const GameBoard& board, int cell) const {
    const Level& level = board.level;
    int hits = 0;
    const int x = cell % level.width, y = cell / level.width;
    const LevelTile* record = level.tiles[static_cast<size_t>(cell)].get();
    if (record && record->elementType != ElementType::None) {
        if (wantsElement[static_cast<int>(ElementFamily(record->elementType)) & 7]) ++hits;
        if (record->goldBarType != GoldBarType::None && wantsGoldBar) ++hits;
    }
    if (record && record->fwdElementType != ForwardElementType::None &&
        wantsForward[static_cast<int>(ForwardFamily(record->fwdElementType)) & 7])
        ++hits;
    // A block struck itself (a booster's target; a match never holds one).
    if (const Tile* own = board.GetNewTile(x, y); own && own->tileType == TileType::SpecialBlock)
        if (wantsBlock[static_cast<int>(BlockFamily(static_cast<const SpecialBlock*>(own)->type)) & 15]) ++hits;
    static constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kNeighbours) {
        const Tile* t = board.GetNewTile(x + d[0], y + d[1]);
        if (!t || t->tileType != TileType::SpecialBlock) continue;
        if (wantsBlock[static_cast<int>(BlockFamily(static_cast<const SpecialBlock*>(t)->type)) & 15]) ++hits;
    }
    // Clearing under an anchor brings it down.
    if (wantsCollectable) {
        // Rows count downwards, so this climbs from the cell to row 0 and stops at the nearest
        // collectable; a cell adds at most one hit here however many are stacked above.
        for (int above = y - 1; above >= 0; --above) {
            const Tile* t = board.GetNewTile(x, above);
            if (t && t->tileType == TileType::Collectable) {
                ++hits;
                break;
            }
        }
    }
    return hits;
}

// Scores a swap as tier, then goal hits, then the lower of its rows. Combos share the base of
// matches that earn a special, so a special with one hit on row 5 (2,000,001,005) beats a combo on
// row 7 (2,000,000,007). The order holds while rows stay below 1000 and hits below a million.
long long SimBot::Rank(GameBoard& board, const Candidate& c) {
    const int w = board.Width();
    const int row = c.swap.y1 > c.swap.y2 ? c.swap.y1 : c.swap.y2;
    if (c.combo) return 2'000'000'000LL + row;
    // The board after the swap, as detection sees it; the dragged piece lands on (x2, y2).
    if (!gridRead) {
        // One copy serves all candidates until FindCandidates clears gridRead, which saves
        // refilling the grid for each swap.
        board.FillMatchGrid();
        grid = board.matchGrid;
        gridRead = true;
    }
    MatchGrid& g = grid;
    auto snapshot = [&](int x, int y) {
        const bool jewel = g.IsJewel(x, y);
        return std::make_pair(jewel, g.ColorAt(x, y));
    };
    // Ice is looked up by position in the level, so it stays with the cell while the jewel and
    // colour change places.
    auto iced = [&](int x, int y) {
        const LevelTile* r = board.level.TileAt(x, y);
        return r && (r->fwdElementType == ForwardElementType::Ice1 ||
                     r->fwdElementType == ForwardElementType::Ice2);
    };
    const auto a = snapshot(c.swap.x1, c.swap.y1);
    const auto b = snapshot(c.swap.x2, c.swap.y2);
    g.SetCell(c.swap.x1, c.swap.y1, b.first, b.second, iced(c.swap.x1, c.swap.y1));
    g.SetCell(c.swap.x2, c.swap.y2, a.first, a.second, iced(c.swap.x2, c.swap.y2));
    finder.CollectMatches(g, true, matches);
    // Puts both cells back, because the next candidate is tried on this same grid.
    g.SetCell(c.swap.x1, c.swap.y1, a.first, a.second, iced(c.swap.x1, c.swap.y1));
    g.SetCell(c.swap.x2, c.swap.y2, b.first, b.second, iced(c.swap.x2, c.swap.y2));

    const int landed = c.swap.x2 + c.swap.y2 * w;
    const int other = c.swap.x1 + c.swap.y1 * w;
    bool special = false;
    int hits = 0;
    for (const Match& m : matches) {
        // A special counts only when its match includes one of the two swapped cells; goal hits
        // are added for all matches found.
        if (EarnsSpecial(m) && (m.Contains(landed) || m.Contains(other))) special = true;
        hits += GoalHits(board, m);
    }
    const long long tier = special ? 2 : (hits > 0 ? 1 : 0);
    return tier * 1'000'000'000LL + static_cast<long long>(hits) * 1000 + row;
}

bool SimBot::Choose(GameBoard& board, SimSwap& out) {
    // Asking for a swap allows the next booster, even when no swap turns out to be possible.
    boosterSinceSwap = false;
    FindCandidates(board);
    if (candidates.empty()) return false;
    if (botKind == SimBotKind::Random) {
        out = candidates[static_cast<size_t>(rng.Range(static_cast<int>(candidates.size())))].swap;
        return true;
    }
    ReadGoals(board);
    size_t best = 0;
    long long bestRank = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const long long r = Rank(board, candidates[i]);
        // Scores are never negative, so the first candidate always replaces the starting -1; after
        // that the strict comparison keeps the earliest of equals.
        if (r > bestRank) {
            bestRank = r;
            best = i;
        }
    }
    out = candidates[best].swap;
    return true;
}

// Values a booster on one cell as 1000 per goal hit plus one per piece struck, so 2 hits and 15
// pieces give 2015. A result of -1 means not worth using. For ColorBomb the cell must hold a tile,
// as its type is read at once; ChooseBooster passes only cells the board accepts as targets.
long long SimBot::BoosterValue(const GameBoard& board, BoosterType type, int cell) const {
    const int w = board.Width(), h = board.Height();
    const int x = cell % w, y = cell / w;
    long long goals = 0, pieces = 0;
    auto count = [&](int c) {
        goals += CellGoalHits(board, c);
        pieces += board.newTiles[static_cast<size_t>(c)] != nullptr;
    };
    switch (type) {
        case BoosterType::Bomb:
            for (int i = 0; i < w; ++i) count(i + y * w);
            // The target's own cell was counted with its row, so the column skips it: 8 by 8 gives
            // 15 cells, not 16.
            for (int j = 0; j < h; ++j)
                if (j != y) count(x + j * w);
            break;
        case BoosterType::ColorBomb: {
            const Tile* target = board.newTiles[static_cast<size_t>(cell)];
            // Two colour bombs clear the board: worth more than any colour.
            if (target->tileType == TileType::ColorBomb) return 1'000'000'000LL;
            for (int c = 0; c < w * h; ++c) {
                const Tile* t = board.newTiles[static_cast<size_t>(c)];
                if (t && t->tileType == TileType::Jewel && t->color == target->color) count(c);
            }
            break;
        }
        case BoosterType::Lollipop:
            count(cell);
            if (goals == 0) return -1;  // a lone piece is worth a hook only when a goal wants it
            break;
        case BoosterType::Switch:
            return -1;
    }
    return goals * 1000 + pieces;
}

// Offers a booster only to the greedy bot, once per swap choice, and when the remaining limit is
// down to BOOSTER_MOVES_LEFT. Types are tried in a fixed order and the first with a worthwhile
// target wins; values are never compared across types.
bool SimBot::ChooseBooster(GameBoard& board, SimBooster& out) {
    if (botKind != SimBotKind::Greedy || boosterSinceSwap || board.currentLimit > BOOSTER_MOVES_LEFT) return false;
    ReadGoals(board);
    for (BoosterType type : {BoosterType::Bomb, BoosterType::ColorBomb, BoosterType::Lollipop}) {
        const auto offered = board.level.availableBoosters.find(type);
        if (offered == board.level.availableBoosters.end() || !offered->second) continue;
        if (GameBoard::BoosterStock(type) <= 0) continue;
        long long bestValue = -1;
        int best = -1;
        for (int cell = 0; cell < board.CellCount(); ++cell) {
            if (!board.IsValidBoosterTarget(type, cell)) continue;
            const long long v = BoosterValue(board, type, cell);
            if (v > bestValue) {
                bestValue = v;
                best = cell;
            }
        }
        // Nothing rose above -1, as when no cell suits a Lollipop, so the next type gets its turn.
        if (best < 0) continue;
        out = {type, best % board.Width(), best / board.Width()};
        boosterSinceSwap = true;
        return true;
    }
    return false;
}

// Lists up to limit swaps, best first, by the greedy scoring whatever the bot's kind. The stable
// sort keeps equal scores in scan order, so the first entry is the swap a greedy Choose would take
// on the same board. Unlike Choose, it leaves the booster flag alone.
std::vector<SimSwap> SimBot::Ranked(GameBoard& board, size_t limit) {
    FindCandidates(board);
    ReadGoals(board);
    std::vector<std::pair<long long, size_t>> order;
    order.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) order.emplace_back(Rank(board, candidates[i]), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<SimSwap> out;
    for (size_t k = 0; k < order.size() && out.size() < limit; ++k) out.push_back(candidates[order[k].second].swap);
    return out;
}

}  // namespace Veldane::Game::Common
