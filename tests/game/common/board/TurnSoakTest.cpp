#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/common/TurnTestSupport.h"
#include "game/common/board/GameBoard.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"
#include "sim/SimBot.h"

namespace {

using namespace Veldane::Game::Common;

constexpr int kLevels = 20;
// Coarse frames keep the soak cheap under the sanitizers; the rules run the same, only their
// steps interleave differently (which a soak welcomes).
constexpr float kFrameStep = 1.0f / 20.0f;

// A whole number from the environment, or `fallback` when unset or not a number.
long long FromEnvironment(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return *end == '\0' && value > 0 ? value : fallback;
}

// Bot moves over every shipped level; after every turn the quiet board must be whole. The normal
// run plays three seeds of 25 moves per level (one on the instant clock), which keeps CI under
// half a minute with the sanitizers. `make soak` asks for a total through VELDANE_SOAK_MOVES and
// gets as many rounds of fresh seeds (from VELDANE_SOAK_SEED, so parallel runs differ) as that
// takes; VELDANE_SOAK_PLAY_MOVES makes each play longer.
TEST(TurnSoak, EveryShippedLevelStaysWholeTurnAfterTurn) {
    // Thousands of vibration notes would drown the output.
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    const long long target = FromEnvironment("VELDANE_SOAK_MOVES", 0);
    const uint64_t firstSeed = static_cast<uint64_t>(FromEnvironment("VELDANE_SOAK_SEED", 11));
    const int movesPerPlay = static_cast<int>(FromEnvironment("VELDANE_SOAK_PLAY_MOVES", 25));
    long long moves = 0;
    int rounds = 0;
    const auto started = std::chrono::steady_clock::now();
    do {
        const uint64_t base = firstSeed + 3u * static_cast<uint64_t>(rounds);
        for (int level = 1; level <= kLevels; ++level) {
            // Two seeds on the game's own clock, a third on the instant clock the bots use.
            for (uint64_t seed : {base, base + 1, base + 2}) {
                const bool instant = seed == base + 2;
                SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed) +
                             (instant ? " instant clock" : ""));
                BoardRunOptions options;
                options.levelNumber = level;
                options.seed = seed;
                options.dt = kFrameStep;
                if (instant) options.clock = SimClock::Instant;
                BoardRunner runner(options);
                std::string error;
                ASSERT_TRUE(runner.Load(error)) << error;
                ASSERT_TRUE(runner.RunUntilSettled());
                GameBoard& b = runner.board();
                ASSERT_EQ(TurnTest::CheckBoardConsistency(b), "");
                SimBot bot(seed % 2 ? SimBotKind::Greedy : SimBotKind::Random, seed);
                for (int m = 0; m < movesPerPlay; ++m) {
                    SimSwap s;
                    if (!bot.Choose(b, s)) break;  // no move left on the board: the reshuffle is not here yet
                    ASSERT_TRUE(runner.PlaySwap(s.x1, s.y1, s.x2, s.y2)) << "move " << m;
                    ++moves;
                    const std::string problems = TurnTest::CheckBoardConsistency(b);
                    ASSERT_EQ(problems, "")
                        << "after move " << m << " (" << s.x1 << "," << s.y1 << ">" << s.x2 << "," << s.y2 << ")";
                }
            }
        }
        ++rounds;
    } while (moves < target);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Info);
    std::printf("soak: %lld moves in %d rounds (seeds from %llu) in %.1f s, %.1f moves/s\n", moves, rounds,
                static_cast<unsigned long long>(firstSeed), seconds, seconds > 0 ? static_cast<double>(moves) / seconds : 0.0);
    EXPECT_GT(moves, static_cast<long long>(rounds) * kLevels * 3 * movesPerPlay / 2);
}

}  // namespace
