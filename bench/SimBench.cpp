// Headless play: bot moves per second, frames per move and heap allocations per move, on both
// clocks, with both bots, on three boards; and what one frame of a settled board costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"
#include "sim/SimBot.h"

namespace {

using namespace Veldane::Game::Common;
namespace fs = std::filesystem;

constexpr int kBoundlessMoves = 1000000;  // a play never runs out of moves while it is measured

// The boards: a plain 9 x 9 of six colours, a 9 x 9 with every rule, and the biggest shipped level.
enum BoardKind { kPlain, kEveryRule, kBiggestShipped };

// The shipped level with the most cells that hold pieces (the larger area, then the later level,
// on a tie), so the figure follows the levels as they grow.
int BiggestShippedLevel() {
    static const int found = [] {
        int best = 1, bestCells = -1, bestArea = -1;
        for (const auto& entry : fs::directory_iterator(fs::path(VELDANE_TEST_ASSETS) / "Levels")) {
            const std::string stem = entry.path().stem().string();
            if (entry.path().extension() != ".json" || stem.empty() ||
                stem.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream in(entry.path());
            const auto level = nlohmann::json::parse(in, nullptr, false);
            if (level.is_discarded() || !level.contains("tiles")) continue;
            int cells = 0;
            for (const auto& t : level["tiles"]) cells += t.value("$type", "") != "Veldane.Game.Common.HoleTile";
            const int area = level.value("width", 0) * level.value("height", 0);
            const int number = std::atoi(stem.c_str());
            if (cells > bestCells || (cells == bestCells && (area > bestArea || (area == bestArea && number > best)))) {
                best = number;
                bestCells = cells;
                bestArea = area;
            }
        }
        return best;
    }();
    return found;
}

BoardRunOptions Options(BoardKind board, SimClock clock, uint64_t seed) {
    BoardRunOptions options;
    options.seed = seed;
    options.clock = clock;
    if (board == kPlain) options.levelFile = VELDANE_BENCH_LEVELS "/plain_9x9.json";
    if (board == kEveryRule) options.levelFile = VELDANE_BENCH_LEVELS "/every_rule_9x9.json";
    if (board == kBiggestShipped) options.levelNumber = BiggestShippedLevel();
    return options;
}

struct Play {
    Play(BoardKind board, SimClock clock, SimBotKind botKind, uint64_t seed) {
        runner = std::make_unique<BoardRunner>(Options(board, clock, seed));
        std::string error;
        if (!runner->Load(error) || !runner->RunUntilSettled()) std::abort();
        runner->board().currentLimit = kBoundlessMoves;
        bot = std::make_unique<SimBot>(botKind, seed);
    }
    // One bot move; false when the board offers none.
    bool Move() {
        SimSwap s;
        if (!bot->Choose(runner->board(), s)) return false;
        return runner->PlaySwap(s.x1, s.y1, s.x2, s.y2);
    }
    std::unique_ptr<BoardRunner> runner;
    std::unique_ptr<SimBot> bot;
};

// Arguments: board, clock (0 frames, 1 instant), bot (0 random, 1 greedy). The first 100 moves of
// a board warm its pools up and are not measured; a board the bot can no longer move on is
// replaced by the next seed, outside the measurement.
void BM_Moves(benchmark::State& state) {
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    const auto board = static_cast<BoardKind>(state.range(0));
    const SimClock clock = state.range(1) ? SimClock::Instant : SimClock::Frames;
    const SimBotKind bot = state.range(2) ? SimBotKind::Greedy : SimBotKind::Random;
    uint64_t seed = 1;
    auto fresh = [&] {
        auto play = std::make_unique<Play>(board, clock, bot, seed++);
        for (int i = 0; i < 100 && play->Move();) ++i;
        return play;
    };
    auto play = fresh();
    long long moves = 0, frames = 0, allocations = 0;
    for (auto _ : state) {
        const int64_t before = play->runner->frameCount();
        const uint64_t heapBefore = Veldane::Bench::AllocationCount();
        const bool moved = play->Move();
        allocations += static_cast<long long>(Veldane::Bench::AllocationCount() - heapBefore);
        if (!moved) {
            state.PauseTiming();
            play = fresh();
            state.ResumeTiming();
            continue;
        }
        frames += play->runner->frameCount() - before;
        ++moves;
    }
    const double n = moves ? static_cast<double>(moves) : 1.0;
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["frames/move"] = static_cast<double>(frames) / n;
    state.counters["allocs/move"] = static_cast<double>(allocations) / n;
    static const char* boards[] = {"plain 9x9", "every rule 9x9", "biggest shipped"};
    state.SetLabel(std::string(boards[board]) + (board == kBiggestShipped ? " (level " + std::to_string(BiggestShippedLevel()) + ")" : "") +
                   ", " + (state.range(1) ? "instant" : "frames") + ", " + (state.range(2) ? "greedy" : "random"));
}
BENCHMARK(BM_Moves)
    ->ArgsProduct({{kPlain, kEveryRule, kBiggestShipped}, {0, 1}, {0, 1}})
    ->ArgNames({"board", "instant", "greedy"})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// A settled board waiting for the player: what one frame costs and allocates.
void BM_SettledFrame(benchmark::State& state) {
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    Play play(kEveryRule, SimClock::Frames, SimBotKind::Greedy, 7);
    for (int i = 0; i < 5; ++i) play.Move();
    for (int i = 0; i < 120; ++i) play.runner->Step();  // effects and labels of the last move end
    const long long before = static_cast<long long>(Veldane::Bench::AllocationCount());
    long long frames = 0;
    for (auto _ : state) {
        play.runner->Step();
        ++frames;
    }
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(static_cast<long long>(Veldane::Bench::AllocationCount()) - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SettledFrame)->Unit(benchmark::kNanosecond);

}  // namespace
