#include "sim/LookaheadPlay.h"

#include <functional>
#include <memory>

#include "game/common/board/GameBoard.h"
#include "sim/GameSceneRunner.h"
#include "sim/LookaheadJudge.h"

namespace Veldane::Game::Common {

namespace {

// How many of the greedy bot's best swaps are tried forward each move: enough to find the move
// that serves the goals, few enough that a play stays well under a second on the instant clock.
constexpr size_t kTried = 8;

uint64_t Mix(uint64_t seed, uint64_t move) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (move + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A fresh run of the level with `steps` played; `then` sees it while it lives. False when the
// level cannot be read or the board did not settle.
bool Replay(const SimPlayOptions& options, const std::vector<SimStep>& steps,
            const std::function<void(Scenes::GameSceneRunner&)>& then) {
    Scenes::GameSceneRunOptions run;
    run.run = options.run;
    run.continues = options.continues;  // no data dir: a look ahead never touches the profile
    run.stock = options.stock;
    Scenes::GameSceneRunner runner(run);
    std::string error;
    if (!runner.Load(error) || !runner.RunUntilSettled()) return false;
    for (const SimStep& s : steps) {
        if (runner.ended()) break;
        const bool settled = s.isBooster ? runner.PlayBooster(s.booster.type, s.booster.x, s.booster.y)
                                         : runner.PlaySwap(s.swap.x1, s.swap.y1, s.swap.x2, s.swap.y2);
        if (!settled) return false;
    }
    then(runner);
    return true;
}

}  // namespace

SimPlayResult RunLookaheadPlay(const SimPlayOptions& options, std::ostream* trace, bool wantDump) {
    // Steps the play itself refuses (off the board, a booster without stock) are reported by it,
    // as for every bot: a dry run of them in memory tells.
    SimPlayOptions plain = options;
    plain.bot = SimBotKind::None;
    SimPlayOptions dry = plain;
    dry.dataDir.clear();
    if (RunSimPlay(dry, nullptr, false).exitCode == 2) return RunSimPlay(plain, trace, wantDump);
    std::vector<SimStep> played = options.GivenSteps();
    // Partial work is judged against the level as it starts.
    std::unique_ptr<LookaheadJudge> judge;
    Replay(options, {}, [&](Scenes::GameSceneRunner& runner) { judge = std::make_unique<LookaheadJudge>(runner.board()); });
    if (!judge) return RunSimPlay(plain, trace, wantDump);
    SimBot ranker(SimBotKind::Greedy, options.run.seed);
    for (int move = 0;; ++move) {
        // Where the play stands, and the swaps worth trying from there.
        std::vector<SimSwap> tried;
        bool goesOn = false;
        int movesMade = 0;
        const bool readable = Replay(options, played, [&](Scenes::GameSceneRunner& runner) {
            movesMade = runner.board().movesMade;
            goesOn = !runner.ended();
            if (goesOn) tried = ranker.Ranked(runner.board(), kTried);
        });
        if (!readable || !goesOn || tried.empty()) break;
        if (options.maxMoves >= 0 && movesMade >= options.maxMoves) break;
        // Each swap played forward to the end of its turn. The refills after it come from a
        // source of their own, the same for every swap tried, so the bot judges the move and
        // not the luck it cannot know.
        const uint64_t ahead = Mix(options.run.seed, static_cast<uint64_t>(move));
        size_t best = 0;
        Outlook bestOutlook;
        for (size_t i = 0; i < tried.size(); ++i) {
            Outlook outlook;
            outlook.outcome = -2;
            Replay(options, played, [&](Scenes::GameSceneRunner& runner) {
                runner.board().random().Seed(ahead);
                if (!runner.PlaySwap(tried[i].x1, tried[i].y1, tried[i].x2, tried[i].y2)) return;
                outlook = judge->Judge(runner.board(), runner.state());
            });
            if (i == 0 || outlook > bestOutlook) {
                bestOutlook = outlook;
                best = i;
            }
        }
        SimStep chosen;
        chosen.swap = tried[best];
        played.push_back(chosen);
    }
    // The play itself, from the chosen steps, as every other play is made and recorded.
    plain.swaps.clear();
    plain.steps = std::move(played);
    return RunSimPlay(plain, trace, wantDump);
}

}  // namespace Veldane::Game::Common
