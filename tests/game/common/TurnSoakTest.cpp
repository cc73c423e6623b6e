#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "game/common/BoardRunner.h"
#include "game/common/GameBoard.h"
#include "game/common/SimBot.h"
#include "game/common/TurnTestSupport.h"
#include "logging/DebugLog.h"

namespace {

using namespace Veldane::Game::Common;

constexpr int kLevels = 20;
// Two plays of 25 moves per level keep CI under half a minute with the sanitizers;
// VELDANE_SOAK_MOVES asks for longer plays locally.
int MovesPerPlay() {
    const char* v = std::getenv("VELDANE_SOAK_MOVES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 25;
}
// Coarse frames keep the soak cheap under the sanitizers; the rules run the same, only their
// steps interleave differently (which a soak welcomes).
constexpr float kFrameStep = 1.0f / 20.0f;

// Counts what the special pieces did over the whole soak.
struct SpecialsSeen final : BoardTrace {
    int combos = 0;
    int fish = 0;
    int strikes = 0;
    int reshuffles = 0;
    void OnCombo(std::string_view, int, int) override { ++combos; }
    void OnFishLaunch(int, int, int) override { ++fish; }
    void OnFishStrike(int, int) override { ++strikes; }
    void OnReshuffle(int, bool) override { ++reshuffles; }
};

// Bot moves over every shipped level; after every turn the quiet board must be whole.
TEST(TurnSoak, EveryShippedLevelStaysWholeTurnAfterTurn) {
    // Thousands of vibration notes would drown the output.
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    const int kMovesPerPlay = MovesPerPlay();
    int moves = 0;
    SpecialsSeen seen;
    const auto started = std::chrono::steady_clock::now();
    for (int level = 1; level <= kLevels; ++level) {
        for (uint64_t seed : {11u, 12u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            BoardRunOptions options;
            options.levelNumber = level;
            options.seed = seed;
            options.dt = kFrameStep;
            BoardRunner runner(options);
            std::string error;
            ASSERT_TRUE(runner.Load(error)) << error;
            ASSERT_TRUE(runner.RunUntilSettled());
            GameBoard& b = runner.board();
            b.trace = &seen;
            ASSERT_EQ(TurnTest::CheckBoardConsistency(b), "");
            SimBot bot(seed % 2 ? SimBotKind::Greedy : SimBotKind::Random, seed);
            for (int m = 0; m < kMovesPerPlay; ++m) {
                SimSwap s;
                if (!bot.Choose(b, s)) break;  // a board no reshuffle could make playable
                ASSERT_TRUE(runner.PlaySwap(s.x1, s.y1, s.x2, s.y2)) << "move " << m;
                ++moves;
                const std::string problems = TurnTest::CheckBoardConsistency(b);
                ASSERT_EQ(problems, "")
                    << "after move " << m << " (" << s.x1 << "," << s.y1 << ">" << s.x2 << "," << s.y2 << ")";
            }
            b.trace = nullptr;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Info);
    std::printf("soak: %d moves in %.1f s; %d combos, %d fish (%d strikes), %d reshuffles\n", moves, seconds,
                seen.combos, seen.fish, seen.strikes, seen.reshuffles);
    EXPECT_GT(moves, kLevels * 2 * kMovesPerPlay / 2);
    // The bots fire combos and fish bombs on the way, and every fish lands.
    EXPECT_GT(seen.combos, 0);
    EXPECT_GT(seen.fish, 0);
    EXPECT_EQ(seen.strikes, seen.fish);
}

}  // namespace
