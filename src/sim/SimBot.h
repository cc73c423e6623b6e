#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "game/common/match/Match.h"
#include "game/common/match/MatchFinder.h"
#include "game/common/match/MatchGrid.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

class GameBoard;

// A swap as the player makes it: press (x1, y1), drag onto (x2, y2).
struct SimSwap {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// A booster step: the booster armed from the bar, then a touch on (x, y).
struct SimBooster {
    BoosterType type = BoosterType::Lollipop;
    int x = 0;
    int y = 0;
};

// One step of a headless play, in the order given: a swap or a booster.
struct SimStep {
    bool isBooster = false;
    SimSwap swap;
    SimBooster booster;
};

enum class SimBotKind { None, Random, Greedy, Lookahead };

// Picks the next swap for a headless play. Its choices come from its own random source, so the
// game's random source sees the same draws whichever bot plays.
//   random: any swap the game keeps (a match or a combo of two special pieces), uniformly.
//   greedy: swaps that make a special jewel (or fire a combo) first, then swaps whose matches
//           reach cells a goal asks for, then the lowest rows; the first in reading order wins a tie.
class SimBot {
public:
    SimBot(SimBotKind kind, uint64_t seed);

    // Once this few moves are left, a greedy bot with stock plays boosters.
    static constexpr int BOOSTER_MOVES_LEFT = 5;

    // False when the board offers no swap at all. A lookahead bot asked here (on a live board,
    // without the level's replay) chooses as the greedy one does.
    bool Choose(GameBoard& board, SimSwap& out);
    // Every swap the game keeps, best first by the greedy bot's ranking (ties in reading order),
    // at most `limit` of them.
    std::vector<SimSwap> Ranked(GameBoard& board, size_t limit);
    // The greedy bot's booster, when it holds one the level offers and the moves left are few:
    // one between two swaps, the Cross Bomb first, then the Rainbow Bomb, then the Hook (only on
    // a piece a goal wants), each on the valid target whose blast reaches the most goal cells,
    // then the most pieces; the first in cell order wins a tie. False: play a swap.
    bool ChooseBooster(GameBoard& board, SimBooster& out);
    SimBotKind kind() const { return botKind; }

private:
    struct Candidate {
        SimSwap swap;
        bool combo = false;
        long long rank = 0;
    };
    void FindCandidates(GameBoard& board);
    // The board's possible swaps by cell (GameBoard::kSwapRight, kSwapDown), from the list itself.
    const uint8_t* ListedPairs(const GameBoard& board);
    long long Rank(GameBoard& board, const Candidate& c);
    int GoalHits(const GameBoard& board, const Match& m) const;
    // Goal items a hit on `cell` helps with: its layers, a wanted block in or beside it, an anchor above.
    int CellGoalHits(const GameBoard& board, int cell) const;
    long long BoosterValue(const GameBoard& board, BoosterType type, int cell) const;
    void ReadGoals(const GameBoard& board);

    // What the level's goals ask for, by member value of each family's first member.
    bool wantsElement[8] = {};
    bool wantsForward[8] = {};
    bool wantsBlock[16] = {};
    bool wantsGoldBar = false;
    bool wantsCollectable = false;

    bool boosterSinceSwap = false;
    SimBotKind botKind;
    Engine::Random rng;
    MatchGrid grid;
    bool gridRead = false;  // grid holds the board the candidates were found on
    MatchFinder finder;
    MatchList matches;
    std::vector<Candidate> candidates;
    // The board's possible swaps as ordered pairs of pieces, sorted: asked once per neighbour pair.
    std::vector<std::pair<uintptr_t, uintptr_t>> swapPairs;
    std::vector<uint8_t> swapFlags;  // by cell: what ListedPairs found
    std::vector<uint8_t> movable;    // by cell
    std::vector<uint8_t> comboRoles;  // by cell: ComboDetector::ComboRole of its piece
};

}  // namespace Veldane::Game::Common
