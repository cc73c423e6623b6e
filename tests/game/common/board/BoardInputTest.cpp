/*
 * Plays small boards drawn as text and checks what gets selected, which swaps are kept, what the
 * player hears and feels, and what a move costs. The helpers of Played queue one pointer event and
 * step the runner once, so a drag is Press, then MoveTo, then Release. Other tests call PlaySwap
 * and read the finished result straight after it. Outcomes come from the board's fields and from
 * the trace, sounds and device calls recorded beside it.
 */
#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/RecordedBoard.h"
#include "game/common/TurnTestSupport.h"
#include "game/common/board/BoardSounds.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;
using Veldane::Engine::InputEventType;
using Veldane::Engine::RecordingDevice;

const std::vector<std::string> kRefill = {"Cyan", "Purple", "Yellow", "Green"};

// A board with its sounds and vibrations recorded.
struct Played : BoardFixture::RecordedBoard {
    using RecordedBoard::RecordedBoard;
    // The step after the event gives it a frame of its own, so the board has dealt with the press
    // before the test looks or sends the next event.
    void Press(int x, int y) {
        runner->world().input().Queue({InputEventType::PointerDown, runner->CellOnScreen(x, y)});
        runner->Step();
    }
    void MoveTo(int x, int y) {
        runner->world().input().Queue({InputEventType::PointerMove, runner->CellOnScreen(x, y)});
        runner->Step();
    }
    void Release() {
        // The release is sent at the pointer's present position, so it cannot enter another cell
        // by itself.
        runner->world().input().Queue({InputEventType::PointerUp, runner->world().input().pointerPosition()});
        runner->Step();
    }
};

TEST(BoardInput, APressOnACoveredEmptyOrFixedCellSelectsNothing) {
    LevelText text("RBR. / BRBW / GGYG");
    text.Cell(0, 0)["fwdElementType"] = "Ice1";
    text.Cell(1, 0)["fwdElementType"] = "Chain1";
    Played p(text);
    // Cells are column, then row: ice on (0, 0), a chain on (1, 0), the empty cell (3, 0) and the
    // fixed block at (3, 1).
    const int cells[][2] = {{0, 0}, {1, 0}, {3, 0}, {3, 1}};
    for (const auto& c : cells) {
        p.Press(c[0], c[1]);
        EXPECT_EQ(p.board().selectedTile, nullptr) << c[0] << "," << c[1];
        p.Release();
    }
    // A bare jewel shows that presses do select. The sound count runs from the start of the test,
    // so 1 also means the four refused presses were silent.
    p.Press(2, 0);
    EXPECT_EQ(p.board().selectedTile, p.board().GetNewTile(2, 0));
    EXPECT_EQ(p.sounds.Count("TouchJewel"), 1);
    // A later press on a fixed cell keeps the selection.
    p.Release();
    p.Press(3, 1);
    EXPECT_EQ(p.board().selectedTile, p.board().GetNewTile(2, 0));
}

TEST(BoardInput, OnlyAnOrthogonalNeighbourEnteredWhileHeldSwaps) {
    // (1, 1) dragged up onto (1, 0) makes the red row; diagonal or distant cells make nothing.
    Played p(LevelText("RBRY / GRGB / BYBG / YGYR", kRefill));
    GameBoard& b = p.board();
    // The piece is followed by its pointer, since its colour alone would not tell it from the
    // other red ones.
    Tile* red = b.GetNewTile(1, 1);
    p.Press(1, 1);
    p.MoveTo(2, 0);  // diagonal
    p.MoveTo(1, 3);  // two rows away
    EXPECT_EQ(b.GetNewTile(1, 1), red);
    EXPECT_FALSE(b.currentlySwapping);
    EXPECT_EQ(p.trace.Count("swap"), 0);
    // The refused moves leave the drag alive with (1, 1) as its origin, so entering (1, 0) swaps
    // without a new press.
    p.MoveTo(1, 0);  // back into a neighbour, still held
    EXPECT_EQ(p.trace.First("swap"), "swap 1,1>1,0 kept");
    EXPECT_EQ(b.GetNewTile(1, 0), red);
    // Read before the board settles: the move is charged with the swap itself, taking 20 to 19,
    // and not at the end of the turn.
    EXPECT_EQ(b.currentLimit, 19);
    // A tap never swaps.
    ASSERT_TRUE(p.runner->RunUntilSettled());
    const int swaps = p.trace.Count("swap");
    p.Press(2, 2);
    p.Release();
    ASSERT_TRUE(p.runner->RunUntilSettled());
    EXPECT_EQ(p.trace.Count("swap"), swaps);
}

TEST(BoardInput, ASwapThatMakesNothingSwingsBackAndCostsNothing) {
    Played p(LevelText("RBGY / GYRB / BRYG", kRefill));
    GameBoard& b = p.board();
    Tile* a = b.GetNewTile(0, 0);
    Tile* c = b.GetNewTile(1, 0);
    // Both the cell and the position are compared later, because a piece could be back in the grid
    // yet still be drawn off its place.
    const auto posA = a->Position();
    ASSERT_TRUE(p.runner->PlaySwap(0, 0, 1, 0));
    EXPECT_EQ(p.trace.First("swap"), "swap 0,0>1,0 swungBack");
    EXPECT_EQ(b.GetNewTile(0, 0), a);
    EXPECT_EQ(b.GetNewTile(1, 0), c);
    EXPECT_EQ(a->Position(), posA);
    EXPECT_EQ(b.currentLimit, 20);
    EXPECT_EQ(p.trace.Count("move"), 0);
    // "Error" going and coming back, and a 20 ms pulse each way.
    EXPECT_EQ(p.sounds.Count("Error"), 2);
    EXPECT_EQ(p.device.Count(RecordingDevice::Kind::Vibrate), 2);
    EXPECT_FALSE(b.inputLocked);
}

TEST(BoardInput, AKeptSwapSoundsOnceVibratesForTheMatchAndSpendsAMove) {
    Played p(LevelText("RBRY / GRGB / BYBG / YGYR", kRefill));
    ASSERT_TRUE(p.runner->PlaySwap(1, 1, 1, 0));
    // The sound belongs to the swap motion, not only to a refusal: one way gives 1 here, where a
    // swap that swings back gives 2.
    EXPECT_EQ(p.sounds.Count("Error"), 1);
    ASSERT_FALSE(p.device.Calls().empty());
    // Only the first pulse is checked, so pulses from later matches in the same turn do not
    // matter.
    EXPECT_EQ(p.device.Calls()[0].milliseconds, 30);
    EXPECT_EQ(p.board().currentLimit, 19);
    EXPECT_TRUE(p.board().inputLocked == false);

    // The player's vibration setting off: no pulse at all.
    Played quiet(LevelText("RBRY / GRGB / BYBG / YGYR", kRefill));
    quiet.board().canVibrate = false;
    // The level and the swap are the same as above, which leaves canVibrate as the only
    // difference.
    ASSERT_TRUE(quiet.runner->PlaySwap(1, 1, 1, 0));
    EXPECT_TRUE(quiet.device.Calls().empty());
}

TEST(BoardInput, TheLowMovesAlertComesOnceWhenFiveOrFewerAreLeft) {
    Played p(LevelText("RBRY / GRGB / BYBG / YGYR", kRefill));
    TurnTest::RecordingHost host;
    GameBoard& b = p.board();
    // The host is a local declared after the board, so it is destroyed first; the pointer is
    // cleared at the end so that the board never holds a dead host.
    b.turnHost = &host;
    b.currentLimit = 7;
    // 7 goes to 6 without an alert, 6 to 5 raises it, and 5 to 4 must not raise it again.
    b.PerformMove();
    EXPECT_EQ(host.limitAlerts, 0);
    b.PerformMove();  // 5 left
    EXPECT_EQ(host.limitAlerts, 1);
    b.PerformMove();
    EXPECT_EQ(host.limitAlerts, 1);
    // With no moves left the count stays at 0 instead of going to -1.
    b.currentLimit = 0;
    b.PerformMove();
    EXPECT_EQ(b.currentLimit, 0);
    EXPECT_TRUE(b.isPerformed);
    b.turnHost = nullptr;
}

TEST(BoardInput, TwoSpecialPiecesSwappedFireEvenWithoutAMatch) {
    // A line jewel and a crash jewel side by side with nothing to match: a combo swap.
    Played p(LevelText("hxGY / GYRB / BRYG", kRefill));
    ASSERT_TRUE(p.runner->PlaySwap(0, 0, 1, 0));
    EXPECT_EQ(p.trace.First("swap"), "swap 0,0>1,0 combo");
    // A combo costs a move just as a matching swap does, 20 to 19.
    EXPECT_EQ(p.board().currentLimit, 19);
    // The crash-with-line combo: a band along the line, then one across it.
    EXPECT_EQ(p.trace.Count("explosion CrashWithLineJewel Horizontal"), 1);
    EXPECT_EQ(p.trace.Count("explosion CrashWithLineJewel Vertical"), 1);
    // The check is meant for a quiet board, so it comes after PlaySwap has played the turn out.
    EXPECT_EQ(TurnTest::CheckBoardConsistency(p.board()), "");
}

}  // namespace
