// A settled board's frame: its cost, and the heap allocations it makes (the budget is none).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "core/FileUtils.h"
#include "game/common/BoardRunner.h"
#include "game/common/Level.h"
#include "logging/DebugLog.h"

using namespace Veldane;
using namespace Veldane::Game::Common;

namespace {

void BM_SettledBoardFrame(benchmark::State& state) {
    Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Error);
    BoardRunOptions options;
    options.levelNumber = static_cast<int>(state.range(0));
    BoardRunner runner(options);
    std::string error;
    if (!runner.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!runner.RunUntilSettled()) {
        state.SkipWithError("the board did not settle");
        return;
    }
    // The hint timer and idle animations run on a settled board; step past their first round.
    for (int i = 0; i < 600; ++i) runner.Step();
    const Bench::AllocationScope allocations;
    for (auto _ : state) runner.Step();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettledBoardFrame)->Arg(1)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
