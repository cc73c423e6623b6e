/*
 * Plays one level without a window. The given steps are all checked against the loaded board
 * before the first is played; then steps and bot moves run one at a time, each waiting for the
 * board to settle, until the level ends, the move limit is reached, the bot gives up or the board
 * fails to settle. The board reports its events through one trace pointer, which leads to the JSON
 * trace directly or through a recorder of booster steps. That pointer is set after loading and
 * cleared before the play returns.
 */
#include "sim/SimPlay.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "engine/JsonEnum.h"
#include "game/common/level/Goal.h"
#include "game/scenes/GameScene.h"
#include "sim/GameSceneRunner.h"
#include "sim/LookaheadPlay.h"
#include "sim/SimTrace.h"
#include "sim/BoosterRecorder.h"

namespace Veldane::Game::Common {

namespace {

// ,"stock":{...},"boosters":[...] for the end of the dump.
std::string BoosterDumpFields(const BoosterRecorder& recorder, int width) {
    // ordered_json keeps keys in the order they were added, so the fields come out as written here
    // and not sorted by name.
    nlohmann::ordered_json stock;
    for (BoosterType type : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::ColorBomb})
        stock[std::string(Engine::EnumToName(type))] = GameBoard::BoosterStock(type);
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    // Cells are row by row indexes: on a board 7 wide, cell 17 becomes [3,2]. A negative cell
    // means no cell and becomes null.
    auto cellJson = [width](int cell) {
        return cell < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json::array({cell % width, cell / width});
    };
    for (const BoosterRecorder::Step& step : recorder.steps) {
        nlohmann::ordered_json s;
        s["type"] = std::string(Engine::EnumToName(step.type));
        s["cell"] = cellJson(step.cell);
        s["result"] = step.used ? "used" : "refused";
        nlohmann::ordered_json blasted = nlohmann::ordered_json::array();
        for (int cell : step.blasted) blasted.push_back(cellJson(cell));
        s["blasted"] = std::move(blasted);
        steps.push_back(std::move(s));
    }
    // The leading comma makes valid JSON only when spliced into an object that already has a
    // member.
    return ",\"stock\":" + stock.dump() + ",\"boosters\":" + steps.dump();
}

}  // namespace

std::vector<SimStep> SimPlayOptions::GivenSteps() const {
    if (!steps.empty()) return steps;
    std::vector<SimStep> given;
    for (const SimSwap& s : swaps) {
        SimStep step;
        step.swap = s;
        given.push_back(step);
    }
    return given;
}

SimPlayResult RunSimPlay(const SimPlayOptions& options, std::ostream* traceOut, bool wantDump) {
    // This bot has a play loop of its own, so none of the checks and steps below run here for it.
    if (options.bot == SimBotKind::Lookahead) return RunLookaheadPlay(options, traceOut, wantDump);
    SimPlayResult result;
    Scenes::GameSceneRunOptions runOptions;
    runOptions.run = options.run;
    runOptions.dataDir = options.dataDir;
    runOptions.continues = options.continues;
    runOptions.stock = options.stock;
    Scenes::GameSceneRunner runner(runOptions);
    if (!runner.Load(result.error)) {
        result.exitCode = 2;
        return result;
    }
    GameBoard& board = runner.board();
    const std::vector<SimStep> steps = options.GivenSteps();
    const std::string boardSize = std::to_string(board.Width()) + " x " + std::to_string(board.Height()) + " board";
    bool anyBooster = false;
    // Checking every step first means a bad last step is refused before any move is made. Stock is
    // left out because earlier steps can change it.
    for (const SimStep& step : steps) {
        if (step.isBooster) {
            anyBooster = true;
            const SimBooster& b = step.booster;
            if (!board.CerifyTileIndex(b.x, b.y)) {
                result.exitCode = 2;
                result.error = "--booster " + std::string(Engine::EnumToName(b.type)) + "," + std::to_string(b.x) +
                               "," + std::to_string(b.y) + " leaves the " + boardSize;
                return result;
            }
            const auto offered = board.level.availableBoosters.find(b.type);
            // A booster missing from the map and one mapped to false are both refused.
            if (offered == board.level.availableBoosters.end() || !offered->second) {
                result.exitCode = 2;
                result.error = std::string("the level does not offer the ") + Scenes::GameScene::BoosterTitle(b.type);
                return result;
            }
            continue;
        }
        const SimSwap& s = step.swap;
        // Only the bounds are checked here. Two cells that are far apart pass, and it is left to
        // the board to refuse them.
        const bool onBoard = board.CerifyTileIndex(s.x1, s.y1) && board.CerifyTileIndex(s.x2, s.y2);
        if (!onBoard) {
            result.exitCode = 2;
            result.error = "--swap " + std::to_string(s.x1) + "," + std::to_string(s.y1) + "," +
                           std::to_string(s.x2) + "," + std::to_string(s.y2) + " leaves the " + boardSize;
            return result;
        }
    }
    std::unique_ptr<SimTrace> trace;
    if (traceOut) {
        trace = std::make_unique<SimTrace>(*traceOut, runner.runner().world().time(), board.Width());
        trace->OnPlayStart(options.run.seed, board.level.id);
    }
    // The dump's booster record listens between the board and the trace.
    BoosterRecorder recorder;
    recorder.next = trace.get();
    // A stock of 0 also counts as asking for the booster report; only a negative one leaves it to
    // the steps.
    const bool reportBoosters = anyBooster || options.stock >= 0;
    // A play without boosters keeps the board's plain trace (or none, which costs nothing).
    board.trace = reportBoosters ? static_cast<BoardTrace*>(&recorder) : trace.get();

    auto play = [&](const SimSwap& s) {
        const int before = trace ? trace->swapCount() : 0;
        const bool settled = runner.PlaySwap(s.x1, s.y1, s.x2, s.y2);
        // OnSwap raises the count when the board reports a swap. An unchanged count means the
        // board turned this one down without a report, so its line is written here.
        if (trace && trace->swapCount() == before) trace->OnRefusedSwap(s.x1, s.y1, s.x2, s.y2);
        return settled;
    };
    auto playBooster = [&](const SimBooster& b) {
        recorder.recording = true;
        const bool settled = runner.PlayBooster(b.type, b.x, b.y);
        recorder.recording = false;
        return settled;
    };
    // With a limit of 5, a swap may start while movesMade is 0 to 4. A limit of 0 allows none.
    auto movesLeftToMake = [&] { return options.maxMoves < 0 || board.movesMade < options.maxMoves; };

    // If even the opening does not settle, both loops below are skipped and the play ends with
    // exit code 1.
    bool settled = runner.RunUntilSettled();
    for (size_t i = 0; settled && i < steps.size() && !runner.ended(); ++i) {
        if (!steps[i].isBooster) {
            // Only swaps are moves, so only they wait on --moves.
            if (!movesLeftToMake()) continue;
            settled = play(steps[i].swap);
            continue;
        }
        const SimBooster& b = steps[i].booster;
        // Looked up right before use, since an earlier step may have spent the last one.
        if (GameBoard::BoosterStock(b.type) <= 0) {
            result.exitCode = 2;
            result.error = std::string("no ") + Scenes::GameScene::BoosterTitle(b.type) +
                           " left in the profile's stock (give some with --stock N)";
            board.trace = nullptr;
            return result;
        }
        settled = playBooster(b);
    }
    if (options.bot != SimBotKind::None) {
        SimBot bot(options.bot, options.run.seed);
        int fruitless = 0;  // a swap the board kept no move for; the bot's swaps always count
        while (settled && !runner.ended() && movesLeftToMake()) {
            SimBooster booster;
            if (bot.ChooseBooster(board, booster)) {
                settled = playBooster(booster);
                continue;
            }
            SimSwap next;
            if (!bot.Choose(board, next)) {
                result.stuck = true;
                break;
            }
            const int movesBefore = board.movesMade;
            settled = play(next);
            // The count is not reset by a good move, so the fourth fruitless swap of the whole
            // play ends it. Without this, a bot repeating a refused swap would loop forever.
            if (board.movesMade == movesBefore && ++fruitless > 3) break;
        }
    }

    result.state = runner.state();
    result.stars = runner.stars();
    result.movesUsed = board.movesMade;
    result.movesLeft = board.currentLimit;
    result.score = board.gameState.score;
    result.frames = runner.runner().frameCount();
    // The state and counts above are already filled in, so they describe the board at the point
    // where it got stuck.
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
    if (wantDump) {
        result.dump = runner.DumpJson();
        // The closing brace is taken off and put back after the new fields: {"a":1} becomes
        // {"a":1,"stock":{...},"boosters":[...]}.
        if (reportBoosters && !result.dump.empty() && result.dump.back() == '}') {
            result.dump.pop_back();
            result.dump += BoosterDumpFields(recorder, board.Width()) + "}";
        }
    }
    // The runner was declared before the trace and the recorder, so it is destroyed after them and
    // its board must not still point at them.
    board.trace = nullptr;
    return result;
}

}  // namespace Veldane::Game::Common
