#pragma once
#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "game/common/match/Match.h"
#include "game/common/match/MatchFinder.h"
#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

class GameBoard;

// A swap as the player makes it: press (x1, y1), drag onto (x2, y2).
struct SimSwap {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

enum class SimBotKind { None, Random, Greedy };

// Picks the next swap for a headless play. Its choices come from its own random source, so the
// game's random source sees the same draws whichever bot plays.
//   random: any swap the game keeps (a match or a combo of two special pieces), uniformly.
//   greedy: swaps that make a special jewel (or fire a combo) first, then swaps whose matches
//           reach cells a goal asks for, then the lowest rows; the first in reading order wins a tie.
class SimBot {
public:
    SimBot(SimBotKind kind, uint64_t seed);

    // False when the board offers no swap at all.
    bool Choose(GameBoard& board, SimSwap& out);
    SimBotKind kind() const { return botKind; }

private:
    struct Candidate {
        SimSwap swap;
        bool combo = false;
        long long rank = 0;
    };
    void FindCandidates(GameBoard& board);
    long long Rank(GameBoard& board, const Candidate& c);
    int GoalHits(const GameBoard& board, const Match& m) const;
    void ReadGoals(const GameBoard& board);

    // What the level's goals ask for, by member value of each family's first member.
    bool wantsElement[8] = {};
    bool wantsForward[8] = {};
    bool wantsBlock[16] = {};
    bool wantsGoldBar = false;
    bool wantsCollectable = false;

    SimBotKind botKind;
    Engine::Random rng;
    MatchGrid grid;
    MatchFinder finder;
    MatchList matches;
    std::vector<Candidate> candidates;
};

}  // namespace Veldane::Game::Common
