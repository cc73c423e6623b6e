/*
 * Plays one swap on a small hand-made board and checks that it costs exactly one move.
 */
#include <gtest/gtest.h>

#include "game/common/BoardFixture.h"
#include "game/common/GameBoard.h"
#include "game/common/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;

TEST(TurnCycle, Smoke) {
    LevelText level("RRBRY / GGRGB / BYBYG / YBYBR / GRGRB");
    auto runner = BoardFixture::Load(level, 3);
    ASSERT_TRUE(runner->RunUntilSettled());
    GameBoard& b = runner->board();
    EXPECT_FALSE(b.possibleSwaps.empty());
    const int before = b.currentLimit;
    // Trades the R at (2,1) with the B above it, which makes the top row RRRRY, a match of four,
    // so the swap counts.
    ASSERT_TRUE(runner->PlaySwap(2, 1, 2, 0));
    EXPECT_EQ(b.currentLimit, before - 1);
    std::cout << runner->DumpJson() << "\n";
}

}  // namespace
