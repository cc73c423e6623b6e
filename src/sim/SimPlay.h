#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/BoardRunner.h"
#include "sim/SimBot.h"

namespace Veldane::Game::Common {

struct SimPlayOptions {
    BoardRunOptions run;
    std::string dataDir;         // the profile's folder; empty: a profile in memory
    int continues = 0;           // continues taken when the moves run out (the sim declines them)
    std::vector<SimSwap> swaps;  // played first, in order, when `steps` is empty
    std::vector<SimStep> steps;  // swaps and boosters, played first, in order
    int stock = -1;              // every booster's stock at the start of the play; -1: as stored
    SimBotKind bot = SimBotKind::None;
    int maxMoves = -1;  // stop once this many moves were made in the play (swaps included); -1: no limit

    // The steps played first: `steps`, or else `swaps` as steps.
    std::vector<SimStep> GivenSteps() const;
};

struct SimPlayResult {
    int exitCode = 0;  // 0 played, 1 the board did not settle, 2 an unreadable level, an off-board step,
                       // a booster without stock or one the level does not offer
    std::string error;
    std::string state = "playing";
    int movesUsed = 0;
    int movesLeft = 0;
    int score = 0;
    int stars = 0;
    int64_t frames = 0;
    bool stuck = false;  // the bot found no swap to make
    std::string dump;    // the final board, when asked for
};

// Plays one level headless as the game scene plays it: the start popup is dismissed, the board
// settles, the swaps are made through the pointer, then the bot plays until the level is won or
// lost by the game's rules or `maxMoves` moves were made. The result is stored in the profile.
// `trace` (may be null) receives the play's events as JSON lines.
SimPlayResult RunSimPlay(const SimPlayOptions& options, std::ostream* trace, bool wantDump);

}  // namespace Veldane::Game::Common
