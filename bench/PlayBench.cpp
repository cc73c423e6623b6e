// A thousand bot moves on a 9 x 9 level with the full rules: the heap allocations a move makes,
// and whether the pools stop growing (their high-water marks after 500 and after 1,000 moves).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "game/common/board/GameBoard.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"
#include "sim/SimBot.h"

using namespace Veldane;
using namespace Veldane::Game::Common;

namespace {

constexpr int kLevel = 20;  // 9 x 9, every jewel colour, layers and blocks
constexpr int kMoves = 1000;

// Every pool under the board's scene object, by template path.
void VisitPools(const Engine::Transform& node, const std::function<void(const Core::ObjectPool&)>& visit) {
    for (const auto& component : node.gameObject().GetComponents())
        if (const auto* pool = dynamic_cast<const Core::ObjectPool*>(component.get())) visit(*pool);
    for (const Engine::Transform* child : node.children()) VisitPools(*child, visit);
}

const Engine::Transform& SceneRoot(GameBoard& board) {
    const Engine::Transform* node = &board.gameObject().transform();
    while (node->parent()) node = node->parent();
    return *node;
}

struct PoolMarks {
    std::map<std::string, int> highWater;  // largest mark per template over every board so far
    void Take(GameBoard& board) {
        VisitPools(SceneRoot(board), [&](const Core::ObjectPool& p) {
            int& mark = highWater[p.templatePath];
            mark = std::max(mark, p.highWater());
        });
    }
    int Sum() const {
        int sum = 0;
        for (const auto& [path, mark] : highWater) sum += mark;
        return sum;
    }
    int Largest() const {
        int largest = 0;
        for (const auto& [path, mark] : highWater) largest = std::max(largest, mark);
        return largest;
    }
};

void BM_ThousandBotMoves(benchmark::State& state) {
    Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Error);
    for (auto _ : state) {
        PoolMarks marks;
        int atHalf = 0;
        int moves = 0;
        int boards = 0;
        int64_t frames = 0;
        uint64_t allocations = 0;
        uint64_t atHalfAllocations = 0;  // allocations over the first 500 moves: the pools warm up
        for (uint64_t seed = 1; moves < kMoves; ++seed) {
            BoardRunOptions options;
            options.levelNumber = kLevel;
            options.seed = seed;
            BoardRunner runner(options);
            std::string error;
            if (!runner.Load(error) || !runner.RunUntilSettled()) {
                state.SkipWithError(error.empty() ? "the board did not settle" : error.c_str());
                return;
            }
            ++boards;
            // One long voyage per board: moves never run out, so the pools see a thousand turns.
            runner.board().currentLimit = kMoves;
            SimBot bot(SimBotKind::Greedy, seed);
            const int64_t startFrame = runner.frameCount();
            const Bench::AllocationScope scope;
            SimSwap swap;
            while (moves < kMoves && bot.Choose(runner.board(), swap)) {
                if (!runner.PlaySwap(swap.x1, swap.y1, swap.x2, swap.y2)) break;
                ++moves;
                if (moves == kMoves / 2) {
                    marks.Take(runner.board());
                    atHalf = marks.Sum();
                    atHalfAllocations = allocations + scope.Count();
                }
            }
            allocations += scope.Count();
            frames += runner.frameCount() - startFrame;
            marks.Take(runner.board());
        }
        state.counters["moves"] = moves;
        state.counters["boards"] = boards;
        state.counters["frames/move"] = static_cast<double>(frames) / moves;
        state.counters["allocs/move"] = static_cast<double>(allocations) / moves;
        state.counters["allocs/move@501-1000"] = static_cast<double>(allocations - atHalfAllocations) / (moves - kMoves / 2);
        state.counters["pool_hw@500"] = atHalf;
        state.counters["pool_hw@1000"] = marks.Sum();
        state.counters["largest_pool_hw"] = marks.Largest();
        state.counters["pools"] = static_cast<double>(marks.highWater.size());
    }
}
BENCHMARK(BM_ThousandBotMoves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
