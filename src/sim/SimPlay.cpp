#include "sim/SimPlay.h"

#include <ostream>

#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Goal.h"
#include "sim/GameSceneRunner.h"
#include "sim/SimTrace.h"

namespace Veldane::Game::Common {

SimPlayResult RunSimPlay(const SimPlayOptions& options, std::ostream* traceOut, bool wantDump) {
    SimPlayResult result;
    Scenes::GameSceneRunOptions runOptions;
    runOptions.run = options.run;
    runOptions.dataDir = options.dataDir;
    runOptions.continues = options.continues;
    Scenes::GameSceneRunner runner(runOptions);
    if (!runner.Load(result.error)) {
        result.exitCode = 2;
        return result;
    }
    GameBoard& board = runner.board();
    for (const SimSwap& s : options.swaps) {
        const bool onBoard = board.CerifyTileIndex(s.x1, s.y1) && board.CerifyTileIndex(s.x2, s.y2);
        if (!onBoard) {
            result.exitCode = 2;
            result.error = "--swap " + std::to_string(s.x1) + "," + std::to_string(s.y1) + "," +
                           std::to_string(s.x2) + "," + std::to_string(s.y2) + " leaves the " +
                           std::to_string(board.Width()) + " x " + std::to_string(board.Height()) + " board";
            return result;
        }
    }
    std::unique_ptr<SimTrace> trace;
    if (traceOut) {
        trace = std::make_unique<SimTrace>(*traceOut, runner.runner().world().time(), board.Width());
        board.trace = trace.get();
        trace->OnPlayStart(options.run.seed, board.level.id);
    }

    auto play = [&](const SimSwap& s) {
        const int before = trace ? trace->swapCount() : 0;
        const bool settled = runner.PlaySwap(s.x1, s.y1, s.x2, s.y2);
        if (trace && trace->swapCount() == before) trace->OnRefusedSwap(s.x1, s.y1, s.x2, s.y2);
        return settled;
    };
    auto movesLeftToMake = [&] { return options.maxMoves < 0 || board.movesMade < options.maxMoves; };

    bool settled = runner.RunUntilSettled();
    for (size_t i = 0; settled && i < options.swaps.size() && !runner.ended() && movesLeftToMake(); ++i)
        settled = play(options.swaps[i]);
    if (options.bot != SimBotKind::None) {
        SimBot bot(options.bot, options.run.seed);
        int fruitless = 0;  // a swap the board kept no move for; the bot's swaps always count
        while (settled && !runner.ended() && movesLeftToMake()) {
            SimSwap next;
            if (!bot.Choose(board, next)) {
                result.stuck = true;
                break;
            }
            const int movesBefore = board.movesMade;
            settled = play(next);
            if (board.movesMade == movesBefore && ++fruitless > 3) break;
        }
    }

    result.state = runner.state();
    result.stars = runner.stars();
    result.movesUsed = board.movesMade;
    result.movesLeft = board.currentLimit;
    result.score = board.gameState.score;
    result.frames = runner.runner().frameCount();
    if (!settled) {
        result.exitCode = 1;
        result.error =
            "the board did not settle within " + std::to_string(options.run.maxSettleFrames) +
            " frames (waves " + std::to_string(board.explodedSpecialJewelCount) + ", colour bombs " +
            std::to_string(board.runningColorbombCount) + ", fish " + std::to_string(board.fishMoveCount) +
            ", falling " + std::to_string(board.tileDropTweenMoveCount) + ", gravity runs " +
            std::to_string(board.gravityIndex) + (board.waitGravity ? ", gravity asked" : "") +
            (board.currentlySwapping ? ", swapping" : "") + (board.inputLocked ? ", input locked" : "") + ")";
    }
    if (trace) trace->OnResult(result.state, result.movesUsed, result.score, result.stars);
    if (wantDump) result.dump = runner.DumpJson();
    board.trace = nullptr;
    return result;
}

}  // namespace Veldane::Game::Common
