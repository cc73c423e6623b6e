#pragma once
#include <iosfwd>

#include "sim/SimPlay.h"

namespace Veldane::Game::Common {

// A play by the lookahead bot, which stands for a thoughtful player: before each move it plays
// the greedy bot's best few swaps forward on fresh copies of the level (the swaps so far
// replayed), each to the end of its turn, and makes the one that brings the goals furthest (a win
// first, then each goal's share taken with credit for work half done, then the score; see
// LookaheadJudge). The refills it sees ahead come from a
// source of their own, so it cannot read the board's luck. Seeded and deterministic like the
// others; the play itself is then made from the chosen swaps and recorded as any other.
SimPlayResult RunLookaheadPlay(const SimPlayOptions& options, std::ostream* trace, bool wantDump);

}  // namespace Veldane::Game::Common
