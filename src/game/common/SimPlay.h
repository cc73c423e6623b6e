#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/common/BoardRunner.h"
#include "game/common/SimBot.h"
#include "game/common/TurnHost.h"

namespace Veldane::Game::Common {

class GameBoard;

// The end-of-turn judgement of a headless play, until the game scene's own comes: the play ends
// when no move is left, won when every goal of the level is met by then, else lost; praise and
// alerts are counted, not shown.
class SimTurnHost final : public TurnHost {
public:
    explicit SimTurnHost(GameBoard& board) : board(board) {}

    void OpenLimitAlert() override { ++limitAlerts; }
    void ShowComplimentText(ComplimentType) override { ++compliments; }
    void CheckEndGame() override;
    bool gameFinished() const override { return finished; }

    const char* state() const { return finished ? (won ? "won" : "lost") : "playing"; }
    int Stars() const;

    int limitAlerts = 0;
    int compliments = 0;
    bool finished = false;
    bool won = false;

private:
    GameBoard& board;
};

struct SimPlayOptions {
    BoardRunOptions run;
    std::vector<SimSwap> swaps;  // played first, in order
    SimBotKind bot = SimBotKind::None;
    int maxMoves = -1;  // stop once this many moves were made in the play (swaps included); -1: no limit
};

struct SimPlayResult {
    int exitCode = 0;  // 0 played, 1 the board did not settle, 2 an unreadable level or an off-board swap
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

// Plays one level headless: the level's board settles, the swaps are made through the pointer,
// then the bot plays until the level ends, the moves run out or `maxMoves` moves were made.
// `trace` (may be null) receives the play's events as JSON lines.
SimPlayResult RunSimPlay(const SimPlayOptions& options, std::ostream* trace, bool wantDump);

}  // namespace Veldane::Game::Common
