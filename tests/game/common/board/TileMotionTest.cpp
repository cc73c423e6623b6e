/*
 * Checks how a single piece moves: falls, delayed falls, fades, swap curves, scale animations, and
 * being put back on its cell. The tests start a motion on one tile, step the board frame by frame
 * or tick a fade by hand, then compare position, speed, alpha, scale and a log of callbacks. The
 * log carries the main contract: a motion that ends reports once, with true for arrival and false
 * when something cut it short. Tests that loop over cases mostly rebuild the board for each one,
 * so the tile pointer changes between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "define/Define.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using Veldane::Engine::Vec2;

// Has to match the time one runner->Step() advances, because expected speeds and frame counts are
// worked out from it. The fade tests also pass it straight to the tick methods.
constexpr float kDt = 1.0f / 60.0f;

// Records every callback call as (callback id, arrived).
struct Calls {
    // Kept in call order, so comparing the whole vector checks the number of calls, their order
    // and the arrived flag at once.
    std::vector<std::pair<int, bool>> log;
    // The returned callback holds a pointer to this object, so the Calls must stay in place,
    // neither moved nor destroyed, until the fall has ended.
    Tile::DropCallback Drop(int id) {
        return [this, id](Tile&, bool arrived) { log.emplace_back(id, arrived); };
    }
};

// Keeps one piece of a small board at hand with its starting position. Cell rows count downward
// while world height counts upward, so a target below the tile is start minus a positive y.
class TileMotion : public ::testing::Test {
protected:
    // Tests also call this directly inside their case loops. Replacing the runner drops the
    // previous board, so the board, tile and start values have to be read again here.
    void SetUp() override {
        // A board with a move, so no reshuffle replaces the tiles under test.
        runner = BoardFixture::Load(BoardFixture::LevelText("RGB / GBR / BGG"));
        board = &runner->board();
        tile = board->GetNewTile(1, 0);
        ASSERT_NE(tile, nullptr);
        start = tile->Position();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner->Step();
    }

    // Owns the board and through it the tiles; the two raw pointers below are valid only until the
    // next SetUp.
    std::unique_ptr<BoardRunner> runner;
    GameBoard* board = nullptr;
    Tile* tile = nullptr;
    Vec2 start;
};

// Fall 1 is cut off in several ways after 3 frames, 0.05 s into a two-unit drop. The replacing
// fall has its own id, so the log shows that 1 is told false before 2 is told true.
TEST_F(TileMotion, EveryFallCallbackRunsExactlyOnceHoweverTheFallEnds) {
    const Vec2 below = start - Vec2{0.0f, 2.0f};
    const Vec2 further = start - Vec2{0.0f, 3.0f};
    struct Case {
        const char* name;
        std::function<void(Tile&, GameBoard&, Calls&)> interrupt;  // called while fall 1 runs
        std::vector<std::pair<int, bool>> expected;                // after running to the end
    };
    const Case cases[] = {
        {"replaced by a new fall",
         [&](Tile& t, GameBoard&, Calls& c) { t.StartDropNew(further, 9.8f, true, c.Drop(2)); },
         {{1, false}, {2, true}}},
        {"replaced by a delayed fall",
         [&](Tile& t, GameBoard&, Calls& c) { t.SetDropDelay(0.1f, further, 9.8f, c.Drop(2)); },
         {{1, false}, {2, true}}},
        {"completed early", [](Tile& t, GameBoard&, Calls&) { t.ExecuteDropComplete(false); }, {{1, false}}},
        {"cleared by ResetDrop", [](Tile& t, GameBoard&, Calls&) { t.ResetDrop(); }, {{1, false}}},
        {"taken off the board", [](Tile& t, GameBoard& b, Calls&) { b.DestroyTileNoneFX(&t); }, {{1, false}}},
        {"left alone", [](Tile&, GameBoard&, Calls&) {}, {{1, true}}},
    };
    for (const Case& c : cases) {
        SetUp();
        Calls calls;
        tile->StartDropNew(below, 9.8f, true, calls.Drop(1));
        Frames(3);
        c.interrupt(*tile, *board, calls);
        // Four seconds is long enough for a replacement fall to land, and for a wrong second call
        // to fall 1 to show up in the log.
        Frames(240);
        EXPECT_EQ(calls.log, c.expected) << c.name;
    }
}

// The first fall is replaced after 5 of its 60 waiting frames, so it never moved at all. Its
// callback still has to report false, since whoever started it may be waiting for an answer.
TEST_F(TileMotion, AWaitingDelayedFallThatIsReplacedStillHearsItsEnd) {
    Calls calls;
    tile->SetDropDelay(1.0f, start - Vec2{0.0f, 1.0f}, 9.8f, calls.Drop(1));
    Frames(5);
    tile->SetDropDelay(0.05f, start - Vec2{0.0f, 2.0f}, 9.8f, calls.Drop(2));
    Frames(240);
    EXPECT_EQ(calls.log, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(tile->Position(), start - Vec2(0.0f, 2.0f));
}

// The tile must finish clearing its first fall before it runs the callback. Clearing afterwards
// would wipe out the second fall, and neither its log entry nor its target would be reached.
TEST_F(TileMotion, ACallbackMayStartTheNextFallOnTheSameTile) {
    Calls calls;
    const Vec2 second = start - Vec2{0.0f, 2.0f};
    tile->StartDropNew(start - Vec2{0.0f, 1.0f}, 9.8f, true, [&](Tile& t, bool arrived) {
        calls.log.emplace_back(1, arrived);
        t.StartDropNew(second, 9.8f, true, calls.Drop(2));
    });
    Frames(240);
    EXPECT_EQ(calls.log, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    EXPECT_EQ(tile->Position(), second);
}

// The start speed is restored only when both the old and the new fall are vertical. The other
// three combinations keep the speed already reached.
TEST_F(TileMotion, SpeedCarriesFromASlideButRestartsBetweenVerticalFalls) {
    struct Case {
        bool firstVertical;
        bool secondVertical;
        bool restarts;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const Case& c : cases) {
        SetUp();
        tile->StartDropNew(start - Vec2{c.firstVertical ? 0.0f : 5.0f, 5.0f}, 9.8f, c.firstVertical, nullptr);
        Frames(10);
        // Read before the second fall starts, because that call may reset it. The check after it
        // makes sure the speed has grown, as otherwise a restart and a carried speed would look
        // the same.
        const float reached = tile->dropSpeed;
        ASSERT_GT(reached, board->tileDropStartSpeed);
        tile->StartDropNew(start - Vec2{0.0f, 9.0f}, 9.8f, c.secondVertical, nullptr);
        EXPECT_FLOAT_EQ(tile->dropSpeed, c.restarts ? board->tileDropStartSpeed : reached)
            << c.firstVertical << " then " << c.secondVertical;
    }
}

// The end test looks at height alone: a tile already lower than its target counts as landed in the
// first frame. It is then set on the target in both axes, including the half unit sideways.
TEST_F(TileMotion, AFallIsJudgedOnHeightSoATargetAboveEndsAtOnce) {
    Calls calls;
    const Vec2 above = start + Vec2{0.5f, 1.0f};
    tile->StartDropNew(above, 9.8f, false, calls.Drop(1));
    Frames(1);
    EXPECT_EQ(calls.log, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(tile->Position(), above);
    EXPECT_FALSE(tile->IsDrop());
}

TEST_F(TileMotion, AFallAcceleratesAndLandsExactlyOnItsTarget) {
    const Vec2 target = start - Vec2{0.0f, 3.0f};
    tile->StartDropNew(target, 9.8f, true, nullptr);
    Frames(1);
    const float afterOne = tile->dropSpeed;
    // One frame adds 9.8 / 60, about 0.163, to the start speed.
    EXPECT_FLOAT_EQ(afterOne, board->tileDropStartSpeed + 9.8f * kDt);
    // Moved by the speed it had during the frame, straight down.
    EXPECT_NEAR(tile->Position().y, start.y - board->tileDropStartSpeed * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(tile->Position().x, start.x);
    Frames(200);
    // Compared exactly, not nearly: the last step overshoots or falls short by a fraction, so
    // landing must set the target itself.
    EXPECT_EQ(tile->Position(), target);
    EXPECT_FALSE(tile->IsDropOrKeep());
}

TEST_F(TileMotion, ADelayedFallWaitsItsDelayAndResumesAPausedFadeIn) {
    tile->SetPosition(start + Vec2{0.0f, 2.0f});
    // The fade has to be started before the delay, since it is SetDropDelay that pauses a running
    // fade. The tile waits one unit above the fade height, so it only begins to show on the way
    // down.
    tile->StartFadeUp(start.y + 1.0f, 2.0f);
    tile->SetDropDelay(0.5f, start, 9.8f, nullptr);
    EXPECT_FALSE(tile->isFadeUp());  // paused while waiting
    EXPECT_TRUE(tile->IsDropOrKeep());
    Frames(25);  // 0.42 s
    EXPECT_FALSE(tile->IsDrop());
    EXPECT_EQ(tile->Position(), start + Vec2(0.0f, 2.0f));
    // Frame 35 is at 0.58 s, past the 0.5 s delay.
    Frames(10);
    EXPECT_TRUE(tile->IsDrop());
    EXPECT_TRUE(tile->isFadeUp());
    Frames(200);
    EXPECT_EQ(tile->Position(), start);
    EXPECT_FLOAT_EQ(tile->spriteRenderer->color.a, 1.0f);
}

TEST_F(TileMotion, ADelayedFallDoesNotStartAFadeThatNeverRan) {
    // A tile that once faded out keeps a low alpha value; a later delayed fall must not fade it.
    tile->StartFadeDown(start.y + 5.0f, 100.0f);
    // Ends only because the tile is below the fade height; above it the alpha does not change and
    // no tick would answer finished. At 100 per second one tick takes off about 1.67, more than
    // the whole alpha.
    while (!tile->TickFadeDown(kDt)) {
    }
    tile->SetDropDelay(0.0f, start - Vec2{0.0f, 1.0f}, 9.8f, nullptr);
    Frames(60);
    EXPECT_FALSE(tile->isFadeUp());
    EXPECT_FLOAT_EQ(tile->spriteRenderer->color.a, 1.0f);
}

TEST_F(TileMotion, FadeInWaitsAboveItsHeightAndMayPassOne) {
    tile->StartFadeUp(start.y - 1.0f, 40.0f);
    EXPECT_FLOAT_EQ(tile->spriteRenderer->color.a, 0.0f);
    tile->TickFadeUp(kDt);
    EXPECT_FLOAT_EQ(tile->tileAlpha, 0.0f);  // still above the fade height
    // Exactly at the fade height already counts as reached. Each tick then adds 40 / 60, about
    // 0.67, so the second brings the alpha to about 1.33; the sprite must still show 1.
    tile->SetPosition(start - Vec2{0.0f, 1.0f});
    tile->TickFadeUp(kDt);
    EXPECT_FLOAT_EQ(tile->tileAlpha, 40.0f * kDt);
    EXPECT_TRUE(tile->isFadeUp());
    tile->TickFadeUp(kDt);
    EXPECT_GT(tile->tileAlpha, 1.0f);
    EXPECT_FALSE(tile->isFadeUp());
    EXPECT_FLOAT_EQ(tile->spriteRenderer->color.a, 1.0f);
}

TEST_F(TileMotion, FadeOutAnswersFinishedOnceAndLeavesTheSpriteOpaque) {
    tile->StartFadeDown(start.y, 10.0f);
    tile->SetPosition(start + Vec2{0.0f, 0.5f});
    EXPECT_FALSE(tile->TickFadeDown(kDt));
    EXPECT_FLOAT_EQ(tile->tileAlpha, 1.0f);
    tile->SetPosition(start);
    // At 10 per second each tick takes about 0.17, so the sprite is half transparent after three
    // ticks. The remaining ticks of the 100 run on a finished fade and must not answer true again.
    int finished = 0, steps = 0;
    for (; steps < 100; ++steps) {
        if (tile->TickFadeDown(kDt)) ++finished;
        if (steps == 2) {
            EXPECT_LT(tile->spriteRenderer->color.a, 1.0f);
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tile->isFadeDown());
    EXPECT_FLOAT_EQ(tile->spriteRenderer->color.a, 1.0f);
}

// The target lies to the right in every case, so the bow can come only from the direction passed
// in. Up bows right, Down left, Left up and Right down; None and the unlisted value 7 give a
// straight line.
TEST_F(TileMotion, SwapCurveBowsBySideAndEndsOnTarget) {
    using Veldane::Engine::Bezier;
    const Vec2 target = start + Vec2{1.0f, 0.0f};
    struct Case {
        int dir;
        Vec2 offset;
    };
    const Case cases[] = {{Define::Dir::Up, {0.5f, 0.0f}},   {Define::Dir::Down, {-0.5f, 0.0f}},
                          {Define::Dir::Left, {0.0f, 0.5f}}, {Define::Dir::Right, {0.0f, -0.5f}},
                          {Define::Dir::None, {0.0f, 0.0f}}, {7, {0.0f, 0.0f}}};
    for (const Case& c : cases) {
        SetUp();
        int arrivals = 0;
        // An interrupted call adds 100, so a total of 1 proves one arrival and no interruption.
        tile->StartSwapCurve(target, c.dir, 0.25f, 0.5f, [&](Tile&, bool arrived) { arrivals += arrived ? 1 : 100; });
        EXPECT_EQ(tile->bezierPoints[1], start + c.offset) << c.dir;
        EXPECT_EQ(tile->bezierPoints[2], target + c.offset) << c.dir;
        Frames(6);  // t = 0.4
        const Vec2 expected = Bezier(start, start + c.offset, target + c.offset, target, 6 * kDt / 0.25f);
        EXPECT_NEAR(tile->Position().x, expected.x, 1e-4f) << c.dir;
        EXPECT_NEAR(tile->Position().y, expected.y, 1e-4f) << c.dir;
        if (c.offset == Vec2{}) {
            EXPECT_NEAR(tile->Position().y, start.y, 1e-5f) << "a straight line";
        }
        Frames(20);
        EXPECT_EQ(tile->Position(), target) << c.dir;
        EXPECT_EQ(arrivals, 1) << c.dir;
        EXPECT_FALSE(tile->isSwap()) << c.dir;
    }
}

TEST_F(TileMotion, ASwapSentBackFromItsCallbackStartsFromTheEnd) {
    const Vec2 neighbour = start + Vec2{1.0f, 0.0f};
    std::vector<std::pair<int, bool>> log;
    // 0.21 s is no whole number of frames, so the last step jumps from t = 0.95 to the end.
    tile->StartSwapCurve(neighbour, Define::Dir::Left, 0.21f, 0.1f, [&](Tile& t, bool arrived) {
        log.emplace_back(1, arrived);
        // The tile must already stand on the neighbour when the callback runs, because the curve
        // back takes its start from the current position.
        EXPECT_EQ(t.Position(), neighbour);
        t.StartSwapCurve(start, Define::Dir::Right, 0.2f, 0.1f,
                         [&](Tile&, bool back) { log.emplace_back(2, back); });
    });
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    EXPECT_EQ(tile->Position(), start);
}

// Covers two ways to cut a swap: a new curve replaces the first, and removal from the board ends
// the second.
TEST_F(TileMotion, AnInterruptedSwapHearsItsEndOnce) {
    std::vector<std::pair<int, bool>> log;
    tile->StartSwapCurve(start + Vec2{1.0f, 0.0f}, Define::Dir::Left, 0.25f, 0.0f,
                         [&](Tile&, bool a) { log.emplace_back(1, a); });
    Frames(3);
    tile->StartSwapCurve(start, Define::Dir::Right, 0.25f, 0.0f, [&](Tile&, bool a) { log.emplace_back(2, a); });
    Frames(3);
    board->DestroyTileNoneFX(tile);  // leaving the board cuts the second one
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
}

TEST_F(TileMotion, LandingAnimationRunsOnceAndQueuesItsSoundOnce) {
    tile->ExecuteDropTween();
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::Drop);
    board->GetNewTile(0, 0)->ExecuteDropTween();
    // Two pieces landed, but the board keeps the sound key once, so pieces landing together do not
    // stack the same sound.
    EXPECT_EQ(board->keepSoundKeys(), (std::vector<std::string_view>{"JewelFalling"}));
    Frames(60);
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::None);  // its completion reset the state
    // The animations scale this child, not the tile's own transform.
    Veldane::Engine::Transform& sprite = *tile->transform().GetChild(0);
    EXPECT_EQ(sprite.localScale, Vec2(1.0f, 1.0f));  // back and forth ends where it started

    tile->ExecuteDropTween();
    Frames(1);
    tile->StopDropween();
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::None);
    EXPECT_EQ(sprite.localScale, Vec2(1.0f, 1.0f));
}

TEST_F(TileMotion, HintRunsUntilStoppedAndAReturnedTileStopsItsAnimations) {
    tile->ExecuteHintTween();
    Frames(200);
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::Hint);
    tile->StopHintTween();
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::None);

    tile->ExecuteHintTween();
    Frames(5);
    Veldane::Engine::Transform& sprite = *tile->transform().GetChild(0);
    EXPECT_NE(sprite.localScale, Vec2(1.0f, 1.0f));
    // The tile and its sprite are still read below, which relies on the pool keeping a returned
    // piece alive.
    board->DestroyTileNoneFX(tile);
    Frames(1);
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::None);
    EXPECT_EQ(sprite.localScale, Vec2(1.0f, 1.0f));
    Frames(30);
    EXPECT_EQ(sprite.localScale, Vec2(1.0f, 1.0f));  // nothing keeps animating a pooled tile
}

TEST_F(TileMotion, StoppingTheHintPutsTheSpriteBackWhateverRanOnItSince) {
    Veldane::Engine::Transform& sprite = *tile->transform().GetChild(0);
    const Vec2 rest{1.0f, 1.0f};
    // A stop while the landing squash runs: the squash goes on scaling, so the next stop must
    // put the sprite back again rather than take it for still.
    tile->ExecuteDropTween();
    Frames(1);
    tile->StopHintTween();
    EXPECT_EQ(sprite.localScale, rest);
    Frames(1);
    ASSERT_NE(sprite.localScale, rest);
    tile->StopHintTween();
    EXPECT_EQ(sprite.localScale, rest);
    EXPECT_EQ(tile->tweenState, Tile::eTweenState::None);

    // Still pieces stay still through any number of stops, and a pulse shown after them is
    // stopped and put back as the first one was.
    Frames(30);
    tile->StopHintTween();
    tile->StopHintTween();
    EXPECT_EQ(sprite.localScale, rest);
    EXPECT_TRUE(tile->IsHintAtRest());
    tile->ExecuteHintTween();
    Frames(5);
    ASSERT_NE(sprite.localScale, rest);
    EXPECT_FALSE(tile->IsHintAtRest());
    tile->StopHintTween();
    EXPECT_EQ(sprite.localScale, rest);
    Frames(5);
    EXPECT_EQ(sprite.localScale, rest);
}

// Unlike the other case loops, this one keeps the same board throughout, so each case starts from
// what the previous one left.
TEST_F(TileMotion, PuttingPiecesBackMendsWhateverMovedSinceTheLastTime) {
    // The first pass places every piece; what each case does after it must be undone by the next,
    // while the pieces nobody touched stay exactly as they are.
    struct Case {
        const char* name;
        std::function<void(Tile&)> disturb;
    };
    const Case cases[] = {
        {"moved through the piece", [](Tile& t) { t.SetPosition(t.Position() + Vec2{0.3f, 0.0f}); }},
        {"moved behind its back", [](Tile& t) { t.Object().transform().localPosition.y += 0.25f; }},
        {"given a faster fall speed", [](Tile& t) { t.dropSpeed += 1.0f; }},
        {"left in a landing animation state", [](Tile& t) { t.tweenState = Tile::eTweenState::Drop; }},
        {"sent to another cell", [](Tile& t) { t.SetLocation(t.x, t.y + 1); }},
        {"clipped", [](Tile& t) { t.SetClip(true, {0.0f, 0.0f, 1.0f, 1.0f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->PlaceTilesOnCells();
        Tile* other = board->GetNewTile(0, 0);
        const Vec2 otherAt = other->Object().transform().localPosition;
        c.disturb(*tile);
        board->PlaceTilesOnCells();
        EXPECT_EQ(tile->Position(), board->GetTilePosition(tile->x, tile->y));
        EXPECT_EQ(tile->dropSpeed, board->tileDropStartSpeed);
        EXPECT_EQ(tile->tweenState, Tile::eTweenState::None);
        EXPECT_FALSE(tile->spriteRenderer->clipped);
        EXPECT_EQ(other->Object().transform().localPosition, otherAt);
        // Undoes the "sent to another cell" case, which changes only the tile's own coordinates,
        // so the next case starts from cell (1, 0) again.
        tile->SetLocation(1, 0);
    }
    board->PlaceTilesOnCells();
    EXPECT_EQ(tile->Position(), start);
}

// Cells advance row by row from (0, 0). In the last case the mover ticks at (0, 0), the lander at
// (1, 1) moves it to (2, 2), and it ticks again there: two ticks in one frame.
TEST_F(TileMotion, AFrameAdvancesPiecesInCellOrderEvenThoseALandingSetMoving) {
    // A piece that lands at once (its target is above it) sets another moving from its callback:
    // a piece in a later cell is advanced in that same frame, one in an earlier cell from the
    // next frame on, and a moving piece sent on to a later cell is advanced there once more.
    struct Case {
        const char* name;
        int lander[2];
        int mover[2];
        bool alreadyFalling;  // the mover falls already and the callback sends it to cell (2, 2)
        int ticksInFirstFrame;
    };
    const Case cases[] = {
        {"later cell", {0, 0}, {2, 2}, false, 1},
        {"earlier cell", {2, 2}, {0, 0}, false, 0},
        {"sent on to a later cell", {1, 1}, {0, 0}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Tile* lander = board->GetNewTile(c.lander[0], c.lander[1]);
        Tile* mover = board->GetNewTile(c.mover[0], c.mover[1]);
        const Vec2 target = mover->Position() - Vec2{0.0f, 5.0f};
        if (c.alreadyFalling) mover->StartDropNew(target, 9.8f, true, nullptr);
        lander->StartDropNew(lander->Position() + Vec2{0.0f, 1.0f}, 9.8f, true, [&](Tile&, bool) {
            if (!c.alreadyFalling) {
                mover->StartDropNew(target, 9.8f, true, nullptr);
                return;
            }
            // The old cell is emptied so the mover is not listed twice, and SetLocation then
            // brings the tile's own coordinates in line with the board.
            board->SetNewTile(nullptr, c.mover[0], c.mover[1]);
            board->SetNewTile(mover, 2, 2);
            mover->SetLocation(2, 2);
        });
        const float startSpeed = board->tileDropStartSpeed;
        Frames(1);
        float expected = startSpeed;
        for (int k = 0; k < c.ticksInFirstFrame; ++k) expected += 9.8f * kDt;
        EXPECT_FLOAT_EQ(mover->dropSpeed, expected);
        // From the second frame on each mover gains exactly one tick, whatever happened in the
        // first.
        Frames(1);
        EXPECT_FLOAT_EQ(mover->dropSpeed, expected + 9.8f * kDt);
    }
}

}  // namespace
