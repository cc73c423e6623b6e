/*
 * Checks the pools from which a loaded board takes its pieces, blasts and score labels. Lookups
 * must answer the pool of the right kind, or null when there is none, and objects taken from a
 * pool must go back to it. Blasts and labels return by themselves as frames pass, so the tests
 * compare a pool's active count before and after stepping the runner. The last test repeats one
 * hit with effects shown and hidden.
 */
#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/ScoreFont.h"
#include "game/common/match/ScoreFontPool.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/TilePool.h"

namespace {

using namespace Veldane::Game::Common;

// Each test gets a newly loaded board of one row and three cells, so pieces taken by one test
// cannot change the counts another one reads.
class BoardPools : public ::testing::Test {
protected:
    void SetUp() override { runner = BoardFixture::Load(BoardFixture::LevelText("RGB")); }
    std::unique_ptr<BoardRunner> runner;
};

TEST_F(BoardPools, EveryPoolBuildsItsOwnKind) {
    TilePool& pool = *runner->board().tilePool;
    struct Case {
        Veldane::Core::ObjectPool* pool;
        const char* className;
        TileColor color;
    };
    // What comes out is not always named after what was asked for. The Random pool gives a
    // RandomJewel that already holds a real colour, Blue, and LampOff gives a plain SpecialBlock,
    // while Barrel1 reports a name of its own. Pieces without a colour carry None.
    const Case cases[] = {
        {pool.GetCandyPool(TileColor::Cyan), "Jewel", TileColor::Cyan},
        {pool.GetCandyPool(TileColor::Random), "RandomJewel", TileColor::Blue},
        {pool.GetStripedCandyPool(LineDirection::Vertical, TileColor::Red), "LineJewel", TileColor::Red},
        {pool.GetStripedCandyPool(LineDirection::Horizontal, TileColor::Red), "LineJewel", TileColor::Red},
        {pool.GetWrappedCandyPool(TileColor::Yellow), "CrashJewel", TileColor::Yellow},
        {pool.GetFishBombPool(TileColor::Purple), "FishBomb", TileColor::Purple},
        {pool.colorBombCandyPool, "ColorBomb", TileColor::None},
        {pool.GetSpecialBlockPool(SpecialBlockType::Barrel1), "Barrel1", TileColor::None},
        {pool.GetSpecialBlockPool(SpecialBlockType::Unbreakable), "Unbreakable", TileColor::None},
        {pool.GetSpecialBlockPool(SpecialBlockType::LampOff), "SpecialBlock", TileColor::None},
        {pool.GetCollectablePool(CollectableType::Anchor2), "Collectable", TileColor::None},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.pool, nullptr) << c.className;
        // Every piece is taken with the same 0, 0, since only its class and colour are checked
        // here and not its place.
        Tile* t = runner->board().TakeTile(c.pool, 0, 0);
        ASSERT_NE(t, nullptr) << c.className;
        EXPECT_EQ(t->ClassName(), c.className);
        EXPECT_EQ(t->color, c.color) << c.className;
    }
    // The table expects the same class and colour for both line directions, so it would not notice
    // if the two pools were exchanged; direction and sprite settle that. The cast gives null for a
    // missing piece and for a wrong class alike, so one assertion covers both.
    auto* vertical =
        dynamic_cast<LineJewel*>(runner->board().TakeTile(pool.GetStripedCandyPool(LineDirection::Vertical, TileColor::Red), 0, 0));
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->direction, LineDirection::Vertical);
    EXPECT_EQ(vertical->spriteRenderer->sprite, "RedVertical");
}

TEST_F(BoardPools, LookupsOutsideTheirListsAnswerNull) {
    const TilePool& pool = *runner->board().tilePool;
    EXPECT_EQ(pool.GetCandyPool(TileColor::None), nullptr);
    // Random has a pool of ordinary jewels, as the test above shows, but none of wrapped ones.
    EXPECT_EQ(pool.GetWrappedCandyPool(TileColor::Random), nullptr);
    EXPECT_EQ(pool.GetSpecialBlockPool(SpecialBlockType::None), nullptr);
    // Values cast from outside the enum, 99 here and -1 below, must be caught at both ends instead
    // of being used as an index.
    EXPECT_EQ(pool.GetSpecialBlockPool(static_cast<SpecialBlockType>(99)), nullptr);
    EXPECT_EQ(pool.GetCollectablePool(static_cast<CollectableType>(-1)), nullptr);
    const FxPool& fx = *runner->board().fxPool;
    // Crystals and shells have a blast in one state only, and not the same one: CrystalOff and
    // SeaShellOn answer a pool, CrystalOn and SeaShellOff answer null.
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::CrystalOn), nullptr);
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::SeaShellOff), nullptr);
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::CrystalOff), fx.crystalExplosion);
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::SeaShellOn), fx.pearlGetParticle);
    EXPECT_EQ(fx.GetElementExplosion(ElementType::Syrup2), fx.syrupExplosion);
    EXPECT_EQ(fx.GetForwardElementExplosion(ForwardElementType::Chain1), fx.chainExplosion);
    // Comparing with the named pool, rather than just with null, catches a mix-up of direction or
    // colour.
    EXPECT_EQ(fx.GetLineExplosionPool(LineDirection::Vertical, TileColor::Green), fx.greenVerticalExplosion);
    EXPECT_EQ(fx.GetLineCrashExplosionPool(LineDirection::Horizontal, TileColor::Cyan), fx.cyanHorizontalCrashExplosion);
    EXPECT_EQ(fx.GetCandyExplosionPool(TileColor::Random), nullptr);
}

TEST_F(BoardPools, ExplosionEffectsAppearAtTheTileAndGoBackByThemselves) {
    GameBoard& board = runner->board();
    FxPool& fx = *board.fxPool;
    Tile* red = board.GetNewTile(0, 0);
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->color, TileColor::Red);
    // The effect is asked for directly, without exploding the piece, so the red jewel stays on the
    // board and only the effect pool changes.
    red->ShowExplosionFx(fx);
    ASSERT_EQ(fx.redJewelExplosion->activeCount(), 1);
    // One frame later the blast must still be there; after 60 more it must have returned without
    // any call from the test.
    runner->Step();
    EXPECT_EQ(fx.redJewelExplosion->activeCount(), 1);
    for (int i = 0; i < 60; ++i) runner->Step();
    EXPECT_EQ(fx.redJewelExplosion->activeCount(), 0);

    // A line jewel shows two effects at once, the burst of its colour and the streak along its
    // direction. The horizontal count of 0 shows that the other streak stays unused.
    Tile* line = board.CreateLineJewel(1, 0, TileColor::Blue, LineDirection::Vertical);
    ASSERT_NE(line, nullptr);
    line->ShowExplosionFx(fx);
    EXPECT_EQ(fx.blueJewelExplosion->activeCount(), 1);
    EXPECT_EQ(fx.blueVerticalExplosion->activeCount(), 1);
    EXPECT_EQ(fx.blueHorizontalExplosion->activeCount(), 0);
}

TEST_F(BoardPools, ScoreLabelsRiseFadeAndReturnWhileStayingListedOnce) {
    ScoreFontPool& labels = *runner->board().scoreFontPool;
    EXPECT_EQ(labels.socreFontPool->totalCount(), 3) << "one label per cell";
    ScoreFont* a = labels.CreateScore(60, {1.0f, 2.0f});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().position(), Veldane::Engine::Vec2(1.0f, 2.0f));
    EXPECT_EQ(a->scoreText->text, "60");
    int frames = 0;
    // The cap of 600 frames keeps a label that never fades from hanging the test; reaching it
    // fails the check after the loop.
    while (a->gameObject().activeSelf() && frames < 600) {
        runner->Step();
        ++frames;
    }
    EXPECT_LT(frames, 600);
    // The label is switched off but not destroyed, so its last position can still be read; it
    // started at y = 2 and must have ended higher.
    EXPECT_GT(a->transform().position().y, 2.0f);
    EXPECT_EQ(labels.socreFontPool->activeCount(), 0);
    // The returned label is handed out again, the same object. The list must then hold one entry,
    // not one per use and not one for each of the three pooled labels.
    ScoreFont* b = labels.CreateScore(10, {0.0f, 0.0f});
    EXPECT_EQ(b, a);
    EXPECT_EQ(labels.scoreFontList.size(), 1u);
}

// A hit piece shows its blast and its score label in a world someone looks at; a world nobody
// looks at (a bot's on the instant clock) is spared both, and the hit counts just the same.
TEST_F(BoardPools, AHitShowsItsBlastAndLabelOnlyWhereSomeoneLooks) {
    struct Case {
        bool watched;
        int blasts;
        int labels;
    };
    for (const Case c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.watched ? "watched" : "unwatched");
        // A new board replaces the fixture's, because the hit removes the red jewel and the second
        // case needs it back, along with untouched counts.
        runner = BoardFixture::Load(BoardFixture::LevelText("RGB"));
        ASSERT_TRUE(runner);
        // Set before the hit, since the hit decides there and then whether to show anything.
        runner->world().SetEffectsShown(c.watched);
        GameBoard& board = runner->board();
        Tile* red = board.GetNewTile(0, 0);
        ASSERT_NE(red, nullptr);
        const int scoreBefore = board.gameState.score;
        board.ExplodeTile(red, false, false, false, false);
        // Read with no step in between, so a blast or label cannot have gone back to its pool yet.
        EXPECT_EQ(board.fxPool->redJewelExplosion->activeCount(), c.blasts);
        EXPECT_EQ(board.scoreFontPool->socreFontPool->activeCount(), c.labels);
        EXPECT_EQ(board.GetNewTile(0, 0), nullptr) << "the piece is gone either way";
        EXPECT_GT(board.gameState.score, scoreBefore) << "and its points are counted either way";
    }
}

}  // namespace
