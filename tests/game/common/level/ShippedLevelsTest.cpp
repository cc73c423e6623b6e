/*
 * Loads the numbered level files in the test assets, runs each until its board settles and checks
 * that board and piece pools agree. The numbers are read from the file names, so a new level is
 * covered without touching the test. ExpectConsistent walks the cells and counts the pieces, then
 * adds up what the pools have handed out and compares the two. Settling must come before that
 * check, which rejects pieces still dropping or swapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Tile.h"
#include "game/common/tiles/TilePool.h"
#include "sim/BoardRunner.h"

namespace {

using namespace Veldane::Game::Common;

std::vector<int> ShippedLevelNumbers() {
    std::vector<int> numbers;
    const std::filesystem::path dir = std::filesystem::path(VELDANE_TEST_ASSETS) / "Levels";
    std::error_code ec;
    // With an error code passed in, a missing folder gives an empty walk instead of an exception,
    // and the test then skips itself.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string stem = entry.path().stem().string();
        // all_of is true for an empty name, so emptiness is tested separately before stoi, which
        // throws when there are no digits.
        if (entry.path().extension() == ".json" && !stem.empty() &&
            std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
            numbers.push_back(std::stoi(stem));
    }
    // Directory order is unspecified; sorting by number puts 2 before 10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Every piece sits on its own cell, is in play, and is held by exactly one cell; every piece a
// pool has handed out is on the board.
void ExpectConsistent(const GameBoard& b, int level) {
    std::set<const Tile*> seen;
    int onBoard = 0;
    for (int i = 0; i < b.CellCount(); ++i) {
        const Tile* t = b.newTiles[static_cast<size_t>(i)];
        if (!t) continue;
        ++onBoard;
        EXPECT_FALSE(b.IsHole(i)) << "level " << level << " cell " << i << ": a piece in a hole";
        // insert reports false for a pointer the set already holds, so a piece shared by two cells
        // is caught at the second one.
        EXPECT_TRUE(seen.insert(t).second) << "level " << level << ": a piece in two cells";
        EXPECT_EQ(t->GetTileIndex(b.Width()), i) << "level " << level;
        EXPECT_EQ(t->Position(), b.GetTilePosition(i)) << "level " << level << " cell " << i;
        EXPECT_TRUE(t->IsActiveSelf()) << "level " << level << " cell " << i << ": a pooled piece on the board";
        EXPECT_FALSE(t->IsDropOrKeep() || t->isSwap()) << "level " << level << " cell " << i;
        EXPECT_EQ(t->board, &b);
        const auto* marker = t->Object().GetComponent<Veldane::Core::PooledObject>();
        // A fatal assertion returns from this helper only: the remaining cells of this level go
        // unchecked, but the caller carries on.
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->pool->Owns(t->Object()));
    }
    int handedOut = 0;
    const TilePool& pools = *b.tilePool;
    // Each group is copied into a vector of pointers so that one loop serves them all, the lone
    // colorBombCandyPool included. If 25 pieces are on the board and the pools report 26 active,
    // one was taken and never placed or returned.
    for (const auto& list : {std::vector<Veldane::Core::ObjectPool*>(pools.candies.begin(), pools.candies.end()),
                             std::vector<Veldane::Core::ObjectPool*>(pools.horizontalStripedCandies.begin(), pools.horizontalStripedCandies.end()),
                             std::vector<Veldane::Core::ObjectPool*>(pools.verticalStripedCandies.begin(), pools.verticalStripedCandies.end()),
                             std::vector<Veldane::Core::ObjectPool*>(pools.wrappedCandies.begin(), pools.wrappedCandies.end()),
                             std::vector<Veldane::Core::ObjectPool*>(pools.fishBombs.begin(), pools.fishBombs.end()),
                             std::vector<Veldane::Core::ObjectPool*>(pools.specialBlocks.begin(), pools.specialBlocks.end()),
                             std::vector<Veldane::Core::ObjectPool*>(pools.collectables.begin(), pools.collectables.end()),
                             std::vector<Veldane::Core::ObjectPool*>{pools.colorBombCandyPool}})
        for (const auto* pool : list)
            if (pool) handedOut += pool->activeCount();
    EXPECT_EQ(handedOut, onBoard) << "level " << level << ": pieces taken from a pool but not on the board";
}

TEST(ShippedLevels, EveryLevelBuildsAndItsFirstFramesLeaveTheBoardConsistent) {
    const std::vector<int> levels = ShippedLevelNumbers();
    if (levels.empty()) GTEST_SKIP() << "no level files in " << VELDANE_TEST_ASSETS << "/Levels";
    double slowestMs = 0;
    int slowest = 0;
    for (int number : levels) {
        BoardRunOptions options;
        options.levelNumber = number;
        BoardRunner runner(options);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(runner.Load(error)) << "level " << number << ": " << error;
        // Read straight after Load, so the time to settle is not part of the figure.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = number;
        }
        EXPECT_EQ(runner.board().level.id, number) << "a level file names its own number";
        ASSERT_TRUE(runner.RunUntilSettled()) << "level " << number;
        ExpectConsistent(runner.board(), number);
        // Settling is no player's move, so the whole limit must still be there.
        EXPECT_EQ(runner.board().currentLimit, runner.board().level.limit);
    }
    RecordProperty("slowestBuildMs", std::to_string(slowestMs));
    std::printf("slowest level build: level %d, %.1f ms (pools, board and first frame set-up)\n", slowest, slowestMs);
}

}  // namespace
