// Headless play of a 9 x 9 level with every rule on: bot moves per second, frames per move, and
// heap allocations on a settled board frame (counted by the program's global operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/LevelLimits.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"
#include "sim/SimBot.h"


namespace {

using namespace Veldane::Game::Common;
using Json = nlohmann::json;

Json Cell(const char* kind, const char* type = nullptr) {
    Json j{{"$type", std::string("Veldane.Game.Common.") + kind}};
    if (type) j["type"] = type;
    return j;
}

// Nine by nine: holes, ice, chains, syrup, dust, honey, a gold bar, every block, anchors to bring
// down, random jewels, special jewels and a colour bomb; the rest random-level jewels.
std::string EveryRuleLevel() {
    Json tiles = Json::array();
    for (int i = 0; i < 81; ++i) tiles.push_back(Cell("JewelTile", "RandomLevelJewel"));
    auto at = [&](int x, int y) -> Json& { return tiles[static_cast<size_t>(x + y * 9)]; };
    at(4, 4) = Cell("HoleTile");
    at(4, 5) = Cell("HoleTile");
    at(0, 2)["fwdElementType"] = "Ice1";
    at(1, 2)["fwdElementType"] = "Ice2";
    at(7, 2)["fwdElementType"] = "Chain1";
    at(8, 2)["fwdElementType"] = "Chain2";
    for (int x = 0; x < 3; ++x) at(x, 7)["elementType"] = x == 1 ? "Syrup2" : "Syrup1";
    for (int x = 6; x < 9; ++x) at(x, 7)["elementType"] = x == 7 ? "Dust2" : "Dust1";
    at(3, 8)["elementType"] = "Honey";
    at(0, 8)["elementType"] = "Dust1";
    at(0, 8)["goldBarType"] = "Goldbar1x2";
    at(0, 7)["goldBarType"] = "Goldbar1x2";
    const char* blocks[] = {"Barrel1", "Barrel2", "Orange", "WoodenBox1", "WoodenBox2", "CrystalOn", "CrystalOff",
                            "Unbreakable", "LampOff", "SeaShellOn", "SilverCoinBox"};
    int bx = 0;
    for (const char* b : blocks) {
        at(bx % 9, 5 + bx / 9 * 1) = Cell("SpecialBlockTile", b);
        ++bx;
    }
    at(4, 5) = Cell("HoleTile");
    at(2, 0) = Cell("CollectableTile", "Anchor1");
    at(6, 0) = Cell("SpecialJewelTile", "RedHorizontal");
    at(7, 0) = Cell("SpecialJewelTile", "BlueCrash");
    at(8, 1) = Cell("SpecialJewelTile", "ColorBomb");
    Json level{{"id", 900},
               {"width", 9},
               {"height", 9},
               {"limit", Veldane::Game::Common::LevelLimits::MAX_MOVE_LIMIT},
               {"score1", 1000},
               {"score2", 2000},
               {"score3", 3000},
               {"maxScore", 4000},
               {"availableColors", {"Blue", "Green", "Red", "Yellow", "Purple"}},
               {"collectableChance", 10},
               {"randomJewelChance", 5},
               {"goals",
                {{{"$type", "Veldane.Game.Common.CollectCollectableGoal"}, {"collectableType", "Anchor1"}, {"amount", 50}},
                 {{"$type", "Veldane.Game.Common.CollectElementGoal"}, {"elementType", "Honey"}, {"amount", 60}}}},
               {"tiles", tiles}};
    return level.dump();
}

struct Play {
    explicit Play(uint64_t seed) {
        BoardRunOptions options;
        options.levelJson = EveryRuleLevel();
        options.seed = seed;
        runner = std::make_unique<BoardRunner>(options);
        std::string error;
        if (!runner->Load(error)) std::abort();
        runner->RunUntilSettled();
        bot = std::make_unique<SimBot>(SimBotKind::Greedy, seed);
    }
    // One bot move; false when the board offers none or the moves are spent.
    bool Move() {
        if (runner->board().currentLimit <= 0) return false;
        SimSwap s;
        if (!bot->Choose(runner->board(), s)) return false;
        return runner->PlaySwap(s.x1, s.y1, s.x2, s.y2);
    }
    std::unique_ptr<BoardRunner> runner;
    std::unique_ptr<SimBot> bot;
};

void BM_BotMoves(benchmark::State& state) {
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    uint64_t seed = 1;
    auto play = std::make_unique<Play>(seed);
    long long moves = 0;
    long long frames = 0;
    for (auto _ : state) {
        const int64_t before = play->runner->frameCount();
        if (!play->Move()) {
            state.PauseTiming();
            play = std::make_unique<Play>(++seed);
            state.ResumeTiming();
            continue;
        }
        frames += play->runner->frameCount() - before;
        ++moves;
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["frames/move"] = moves ? static_cast<double>(frames) / static_cast<double>(moves) : 0.0;
}
BENCHMARK(BM_BotMoves)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A settled board waiting for the player: what one frame costs and allocates.
void BM_SettledFrame(benchmark::State& state) {
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    Play play(7);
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

