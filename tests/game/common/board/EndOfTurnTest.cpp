#include <gtest/gtest.h>

#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/TurnTestSupport.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;

nlohmann::json Block(const char* type) {
    return {{"$type", "Veldane.Game.Common.SpecialBlockTile"}, {"type", type}};
}
nlohmann::json RandomJewel(const char* color) {
    return {{"$type", "Veldane.Game.Common.JewelTile"}, {"type", "RandomJewel"}, {"jewelColor", color}};
}

SpecialBlockType BlockAt(const GameBoard& b, int x, int y) {
    const Tile* t = b.GetNewTile(x, y);
    return t && t->tileType == TileType::SpecialBlock ? static_cast<const SpecialBlock*>(t)->type
                                                      : SpecialBlockType::None;
}

// A turn with nothing to fall: gravity runs, settles, and the turn ends. `afterMove` says
// whether a move was spent in it, as a swap would have.
void Turn(BoardRunner& runner, bool afterMove) {
    runner.board().isPerformed = afterMove;
    runner.board().ApplyGravity();
    ASSERT_TRUE(runner.RunUntilSettled());
    EXPECT_EQ(TurnTest::CheckBoardConsistency(runner.board()), "");
}

struct Watched {
    explicit Watched(const LevelText& text)
        : runner(BoardFixture::Load(text)), trace(runner->board().Width()) {
        runner->board().trace = &trace;
        runner->board().turnHost = &host;
        EXPECT_TRUE(runner->RunUntilSettled());
    }
    ~Watched() {
        runner->board().trace = nullptr;
        runner->board().turnHost = nullptr;
    }
    GameBoard& board() { return runner->board(); }
    std::unique_ptr<BoardRunner> runner;
    TurnTest::RecordingTrace trace;
    TurnTest::RecordingHost host;
};

TEST(EndOfTurn, RandomJewelsChangeOncePerMoveExceptUnderIce) {
    LevelText text("RGBY / BYRG / GRYY");  // one move, so the board is not reshuffled
    text.Cell(0, 0) = RandomJewel("Red");
    text.Cell(0, 0)["fwdElementType"] = "Ice1";
    text.Cell(2, 1) = RandomJewel("Red");
    text.Cell(2, 1)["fwdElementType"] = "Chain1";
    text.Root()["availableColors"] = {"Red", "Green", "Blue", "Yellow", "Purple"};
    Watched w(text);
    GameBoard& b = w.board();
    Turn(*w.runner, true);
    EXPECT_EQ(b.GetNewTile(0, 0)->color, TileColor::Red);
    EXPECT_NE(b.GetNewTile(2, 1)->color, TileColor::Red);
    EXPECT_EQ(w.trace.Count("endOfTurn 1 "), 1);
    EXPECT_EQ(w.trace.Count("turnEnd"), 1);
    EXPECT_EQ(w.host.endGameChecks, 1);
    EXPECT_FALSE(b.inputLocked);
    // A turn without a move (a booster's, say) changes nothing.
    const TileColor now = b.GetNewTile(2, 1)->color;
    Turn(*w.runner, false);
    EXPECT_EQ(b.GetNewTile(2, 1)->color, now);
    EXPECT_EQ(w.trace.Count("endOfTurn"), 1);
    EXPECT_EQ(w.trace.Count("turnEnd"), 2);
}

TEST(EndOfTurn, ALineMadeByTheColourChangeIsACascadeAndTheTurnEndsWithoutASecondChange) {
    // With two colours the red random jewel can only turn blue, completing the blue row.
    LevelText text("B.B / RBR / BRB", {"Red", "Blue"});
    text.Cell(1, 0) = RandomJewel("Red");
    Watched w(text);
    Turn(*w.runner, true);
    EXPECT_EQ(w.trace.Count("endOfTurn"), 1);
    EXPECT_GE(w.trace.Count("cascade"), 1);
    EXPECT_EQ(w.trace.First("match"), "match Horizontal 0,0 1,0 2,0");
    EXPECT_EQ(w.trace.Count("turnEnd"), 1);
}

TEST(EndOfTurn, ALitCrystalGoesDarkAtTheEndOfTheNextMoveThatMissesIt) {
    LevelText text("RGBY / BYRG / GRYB");
    text.Cell(0, 0) = Block("CrystalOn");
    text.Cell(3, 0) = Block("CrystalOff");
    Watched w(text);
    GameBoard& b = w.board();
    // This move's hit lights the dark crystal.
    b.DestroySpecialBlocksInternal(b.GetNewTile(3, 0), TileColor::None);
    EXPECT_EQ(BlockAt(b, 3, 0), SpecialBlockType::CrystalOn);
    Turn(*w.runner, true);
    EXPECT_EQ(BlockAt(b, 0, 0), SpecialBlockType::CrystalOff);  // not hit in this move
    EXPECT_EQ(BlockAt(b, 3, 0), SpecialBlockType::CrystalOn);   // lit by it: stays lit
    Turn(*w.runner, true);
    EXPECT_EQ(BlockAt(b, 3, 0), SpecialBlockType::CrystalOff);
}

TEST(EndOfTurn, SeaShellsOpenAndCloseAtEveryMovesEnd) {
    LevelText text("RGBY / BYRG / GRYB");
    text.Cell(0, 0) = Block("SeaShellOn");
    text.Cell(1, 0) = Block("SeaShellOff");
    Watched w(text);
    GameBoard& b = w.board();
    Turn(*w.runner, true);
    EXPECT_EQ(BlockAt(b, 0, 0), SpecialBlockType::SeaShellOff);
    EXPECT_EQ(BlockAt(b, 1, 0), SpecialBlockType::SeaShellOn);
    Turn(*w.runner, true);
    EXPECT_EQ(BlockAt(b, 0, 0), SpecialBlockType::SeaShellOn);
    EXPECT_EQ(w.trace.Count("endOfTurn 0 0 2"), 2);
}

TEST(EndOfTurn, AnchorsLeaveFromTheBottomOfTheirColumnButNotFromABox) {
    // Column 0: two anchors at the bottom, the upper one leaving once it has come down;
    // column 1: one above a bottom hole; column 2: one on a wooden box.
    LevelText text("RGA / BYW / AAR / B#G", {"Red", "Green", "Yellow", "Purple"});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectCollectableGoal"},
                  {"collectableType", "Anchor1"},
                  {"amount", 9}});
    text.Cell(0, 3) = {{"$type", "Veldane.Game.Common.CollectableTile"}, {"type", "Anchor1"}};
    Watched w(text);
    GameBoard& b = w.board();
    ASSERT_EQ(b.collectables.size(), 4u);
    Turn(*w.runner, false);
    EXPECT_EQ(w.trace.Count("pick Anchor1 0,3"), 2);
    EXPECT_EQ(w.trace.Count("pick Anchor1 1,2"), 1);
    EXPECT_EQ(w.trace.Count("pick Anchor1 2,0"), 0);
    EXPECT_EQ(b.gameState.preCollectedCollectables[CollectableType::Anchor1], w.trace.Count("pick Anchor1"));
    // Each counts for the goal once its icon has landed on the goal panel.
    for (int frame = 0; frame < 3 * 60; ++frame) w.runner->Step();
    EXPECT_EQ(b.gameState.collectedCollectables[CollectableType::Anchor1], w.trace.Count("pick Anchor1"));
    const Tile* kept = b.GetNewTile(2, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->tileType, TileType::Collectable);
}

}  // namespace
