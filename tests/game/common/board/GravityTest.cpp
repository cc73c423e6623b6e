#include <gtest/gtest.h>

#include <cmath>

#include "core/ObjectPool.h"
#include "game/common/BoardFixture.h"
#include "game/common/TurnTestSupport.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/LevelTile.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"
#include "game/common/tiles/TilePool.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;

// Refills without blue, so the blue pieces of the fixtures never match.
const std::vector<std::string> kNoBlue = {"Red", "Green", "Yellow", "Purple"};

// Gravity as the turn asks for it, run until the board is quiet again.
void Fall(BoardRunner& runner) {
    runner.board().ApplyGravity();
    ASSERT_TRUE(runner.RunUntilSettled());
    EXPECT_EQ(TurnTest::CheckBoardConsistency(runner.board()), "");
}

std::string KindAt(const GameBoard& b, int x, int y) {
    const Tile* t = b.GetNewTile(x, y);
    if (!t) return "empty";
    if (t->tileType == TileType::SpecialBlock) return "block";
    return std::string(t->ClassName()) + (t->color == TileColor::Blue ? " Blue" : "");
}

TEST(Gravity, APieceFallsThroughAHoleAndItsCopyComesOutBelow) {
    auto runner = BoardFixture::Load(LevelText("x / # / . / .", kNoBlue));
    GameBoard& b = runner->board();
    Fall(*runner);
    EXPECT_EQ(KindAt(b, 0, 3), "CrashJewel Blue");  // the lowest empty cell below the gap
    EXPECT_EQ(KindAt(b, 0, 1), "empty");
    EXPECT_NE(b.GetNewTile(0, 0), nullptr);
    EXPECT_NE(b.GetNewTile(0, 2), nullptr);  // refilled from above through the gap as well
    EXPECT_EQ(b.tilePool->GetWrappedCandyPool(TileColor::Blue)->activeCount(), 1)
        << "the sunk original went back";
}

TEST(Gravity, APieceAboveAHoleWithAnOccupiedCellBelowItStays) {
    auto runner = BoardFixture::Load(LevelText("x / # / R / G", kNoBlue));
    GameBoard& b = runner->board();
    const Tile* crash = b.GetNewTile(0, 0);
    Fall(*runner);
    EXPECT_EQ(b.GetNewTile(0, 0), crash);
}

TEST(Gravity, AnAnchorThroughAHoleStaysCounted) {
    auto runner = BoardFixture::Load(LevelText("A / # / . / R", kNoBlue));
    GameBoard& b = runner->board();
    Fall(*runner);
    ASSERT_EQ(KindAt(b, 0, 2), "Collectable");
    ASSERT_EQ(b.collectables.size(), 1u);
    EXPECT_EQ(b.collectables[0], b.GetNewTile(0, 2));
}

TEST(Gravity, AColumnUnderABoxIsFilledOnlyByDiagonalSlides) {
    auto runner = BoardFixture::Load(LevelText("RWG / ... / ... / ...", kNoBlue));
    GameBoard& b = runner->board();
    const Tile* box = b.GetNewTile(1, 0);
    Fall(*runner);
    EXPECT_EQ(b.GetNewTile(1, 0), box);
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_NE(b.GetNewTile(x, y), nullptr) << x << "," << y;
}

TEST(Gravity, ASideSlideTakesTheLeftCellWhenBothAreFree) {
    auto runner = BoardFixture::Load(LevelText("WRW / .U. / ...", kNoBlue));
    GameBoard& b = runner->board();
    Tile* red = b.GetNewTile(1, 0);
    b.CorApplyGravity();  // one pass: nothing can fall straight, the red jewel slides
    EXPECT_EQ(b.GetNewTile(0, 1), red);
    EXPECT_EQ(b.GetNewTile(1, 0), nullptr);
    EXPECT_TRUE(red->IsDrop());
    EXPECT_FALSE(red->isVerticalOrSide());
    Fall(*runner);
}

TEST(Gravity, AColumnOfHolesNeverMakesTilesAndNewTilesLeaveOneGapApart) {
    auto runner = BoardFixture::Load(LevelText("#. / #. / #.", kNoBlue));
    GameBoard& b = runner->board();
    b.CorCheckCreateTileDrop();
    for (int y = 0; y < 3; ++y) EXPECT_EQ(b.GetNewTile(0, y), nullptr);
    const float gap = std::sqrt(b.tileH / b.sstvtConst.gravity) * b.sstvtConst.tileCreateGapTick;
    // The lowest empty cell gets the first tile, which falls at once.
    for (int y = 2, n = 0; y >= 0; --y, ++n) {
        Tile* t = b.GetNewTile(1, y);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isKeepDrop);
        EXPECT_NEAR(t->dropDelay, gap * static_cast<float>(n), 1e-6f) << y;
        EXPECT_EQ(t->targetPosition, b.GetTilePosition(1, y));
    }
    EXPECT_EQ(b.tileDropTweenMoveCount, 3);
    // The three land in their cells within a few seconds and the column of holes stays empty.
    // Input stays with the refill driven by hand here; the gravity pass below hands it back.
    int frames = 0;
    do runner->Step();
    while (!b.IsSettled() && ++frames < 600);
    ASSERT_TRUE(b.IsSettled()) << "still moving after 10 s";
    EXPECT_EQ(b.tileDropTweenMoveCount, 0);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(b.GetNewTile(0, y), nullptr) << y;
        const Tile* t = b.GetNewTile(1, y);
        ASSERT_NE(t, nullptr) << y;
        EXPECT_EQ(t->Position(), b.GetTilePosition(1, y)) << y;
    }
    Fall(*runner);
}

TEST(Gravity, ACellWhoseNeighboursRuleOutEveryColourStillGetsOneWithoutALine) {
    // Red left of the cell makes a line, blue around it makes squares: blue is the lesser evil.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        auto runner = BoardFixture::Load(LevelText("..BB / RR?B", {"Red", "Blue"}), seed);
        GameBoard& b = runner->board();
        Tile* made = b.CreateTile_New(2, 1);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->color, TileColor::Blue) << seed;
        b.ReturnTile(*made);
    }
    // Every colour completes a line: any listed colour, and no endless search.
    auto runner = BoardFixture::Load(LevelText("RR.BB", {"Red", "Blue"}), 3);
    Tile* made = runner->board().CreateTile_New(2, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->color == TileColor::Red || made->color == TileColor::Blue);
    runner->board().ReturnTile(*made);
}

// The refill brings one anchor of a type at a time: while one is on the board, its type's later
// entries wait, and the piece leaving lets the next one of its type come.
TEST(Gravity, TheRefillBringsOneAnchorOfEachTypeAtATime) {
    LevelText text("RG / GR", kNoBlue);
    text.Root()["collectableChance"] = 100;
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectCollectableGoal"}, {"collectableType", "Anchor1"}, {"amount", 3}});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectCollectableGoal"}, {"collectableType", "Anchor2"}, {"amount", 2}});
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        auto runner = BoardFixture::Load(text, seed);
        GameBoard& b = runner->board();
        ASSERT_EQ(b.eligibleCollectables.size(), 5u);
        auto typeOf = [](const Tile* t) {
            auto* c = dynamic_cast<const Collectable*>(t);
            return c ? c->type : CollectableType::None;
        };
        Tile* first = b.CreateTile_Runtime();
        Tile* second = b.CreateTile_Runtime();
        Tile* third = b.CreateTile_Runtime();
        ASSERT_TRUE(first && second && third);
        EXPECT_NE(typeOf(first), CollectableType::None) << seed;
        EXPECT_NE(typeOf(second), CollectableType::None) << seed;
        EXPECT_NE(typeOf(first), typeOf(second)) << "one of each type: " << seed;
        EXPECT_EQ(typeOf(third), CollectableType::None) << "both types are on the board: " << seed;
        EXPECT_EQ(b.collectables.size(), 2u);
        EXPECT_EQ(b.eligibleCollectables.size(), 3u);
        // The first anchor leaves the board: the next new piece is one of its type again.
        b.collectables.erase(b.collectables.begin());
        const CollectableType left = typeOf(first);
        b.ReturnTile(*first);
        Tile* fourth = b.CreateTile_Runtime();
        ASSERT_NE(fourth, nullptr);
        EXPECT_EQ(typeOf(fourth), left) << seed;
        b.ReturnTile(*third);
    }
}

// A hole made while the level plays (an editor's change) is seen by the next pass: the piece over
// it goes through, and the cells the hole pass visits are those over the holes now.
TEST(Gravity, AHoleMadeDuringPlayIsFallenThroughByTheNextPass) {
    auto runner = BoardFixture::Load(LevelText("x / R / G / Y", kNoBlue));
    GameBoard& b = runner->board();
    Fall(*runner);  // nothing moves; the mask is read with no hole on the board
    ASSERT_TRUE(b.HoleMaskRead());
    EXPECT_TRUE(b.HoleRimsRead().empty());
    for (int cell : {1, 3}) {
        Tile* gone = b.GetNewTile(0, cell);
        ASSERT_NE(gone, nullptr);
        b.newTiles[static_cast<size_t>(cell)] = nullptr;
        b.ReturnTile(*gone);
    }
    b.level.tiles[1] = std::make_unique<HoleTile>();
    Fall(*runner);
    EXPECT_EQ(b.HoleRimsRead(), std::vector<int>{0});
    EXPECT_EQ(KindAt(b, 0, 2), "CrashJewel Blue") << "the crash jewel went through the new hole";
    EXPECT_EQ(KindAt(b, 0, 1), "empty");
}

}  // namespace
