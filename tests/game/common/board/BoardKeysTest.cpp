#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/Input.h"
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
using Veldane::Engine::NavKey;

const std::vector<std::string> kRefill = {"Cyan", "Purple", "Yellow", "Green"};

// A board played with the keys the window sends, its sounds and swaps recorded.
struct Keyed : BoardFixture::RecordedBoard {
    explicit Keyed(const LevelText& level) : RecordedBoard(level) {}
    void Press(NavKey key) {
        runner->world().input().Queue({InputEventType::Key, {}, key});
        runner->Step();
    }
    void Back() {
        runner->world().input().Queue({InputEventType::Back, {}});
        runner->Step();
    }
    // Shows the cursor (it starts in the middle of the board), then walks it to (x, y).
    void CursorTo(int x, int y) {
        if (!board().keyCursorShown()) Press(NavKey::Right);
        const int w = board().Width();
        for (int guard = 0; guard < 32 && board().keyCursorIndex != x + y * w; ++guard) {
            const int cx = board().keyCursorIndex % w, cy = board().keyCursorIndex / w;
            Press(cx < x ? NavKey::Right : cx > x ? NavKey::Left : cy < y ? NavKey::Down : NavKey::Up);
        }
        ASSERT_EQ(board().keyCursorIndex, x + y * w);
    }
};

TEST(BoardKeys, TheCursorAppearsOnTheFirstKeyStepsOverHolesAndStopsAtTheEdge) {
    Keyed k(LevelText("RBGY / G#RB / BRYG", kRefill));
    GameBoard& b = k.board();
    EXPECT_FALSE(b.keyCursorShown());
    k.Press(NavKey::Down);  // only shows it, in the middle
    ASSERT_TRUE(b.keyCursorShown());
    EXPECT_EQ(b.keyCursorIndex, 2 + 1 * 4);
    EXPECT_EQ(b.keyCursor->transform().position(), b.GetTilePosition(2, 1));
    k.Press(NavKey::Left);  // (1, 1) is a hole: on to (0, 1)
    EXPECT_EQ(b.keyCursorIndex, 0 + 1 * 4);
    k.Press(NavKey::Left);  // the edge
    EXPECT_EQ(b.keyCursorIndex, 0 + 1 * 4);
    k.Press(NavKey::Up);
    EXPECT_EQ(b.keyCursorIndex, 0);
    EXPECT_EQ(b.keyCursor->transform().position(), b.GetTilePosition(0, 0));
    EXPECT_EQ(k.trace.Count("swap"), 0);
}

TEST(BoardKeys, PickThenArrowSwapsAsADragWould) {
    // (1, 1) moved up onto (1, 0) makes the red row.
    Keyed k(LevelText("RBRY / GRGB / BYBG / YGYR", kRefill));
    GameBoard& b = k.board();
    Tile* red = b.GetNewTile(1, 1);
    k.CursorTo(1, 1);
    k.Press(NavKey::Confirm);
    EXPECT_TRUE(b.keyPicked);
    EXPECT_EQ(b.selectedTile, red);
    EXPECT_EQ(k.sounds.Count("TouchJewel"), 1);
    k.Press(NavKey::Up);
    EXPECT_EQ(k.trace.First("swap"), "swap 1,1>1,0 kept");
    EXPECT_EQ(b.GetNewTile(1, 0), red);
    EXPECT_FALSE(b.keyPicked);
    EXPECT_EQ(b.currentLimit, 19);
    ASSERT_TRUE(k.runner->RunUntilSettled());
    // Arrows during the turn only move the cursor; nothing is picked while the board is busy.
    EXPECT_EQ(k.trace.Count("swap"), 1);
}

TEST(BoardKeys, BackOrASecondConfirmDropsThePickAndBackIsThenTheBackKeyAgain) {
    Keyed k(LevelText("RBRY / GRGB / BYBG / YGYR", kRefill));
    GameBoard& b = k.board();
    Veldane::Engine::Input& in = k.runner->world().input();
    k.CursorTo(1, 1);
    k.Press(NavKey::Confirm);
    ASSERT_TRUE(b.keyPicked);
    k.Back();
    EXPECT_FALSE(b.keyPicked);
    EXPECT_EQ(b.selectedTile, nullptr);
    EXPECT_FALSE(in.backPressed()) << "the cancelled pick used the back key up";
    k.Press(NavKey::Up);  // no pick: the cursor moves, nothing swaps
    EXPECT_EQ(b.keyCursorIndex, 1);
    EXPECT_EQ(k.trace.Count("swap"), 0);
    k.Press(NavKey::Confirm);
    k.Press(NavKey::Confirm);  // puts it back
    EXPECT_FALSE(b.keyPicked);
    k.Back();
    EXPECT_TRUE(in.backPressed()) << "without a pick the back key is left to the scene";
    EXPECT_EQ(b.currentLimit, 20);
}

TEST(BoardKeys, RefusedSwapsSwingBackOrNeverStart) {
    LevelText text("RBGY / GYRB / BRYG", kRefill);
    text.Cell(3, 1)["fwdElementType"] = "Ice1";
    Keyed k(text);
    GameBoard& b = k.board();
    Tile* a = b.GetNewTile(0, 0);
    // No match: the pair swings back and no move is spent.
    k.CursorTo(0, 0);
    k.Press(NavKey::Confirm);
    k.Press(NavKey::Right);
    EXPECT_EQ(k.trace.First("swap"), "swap 0,0>1,0 swungBack");
    ASSERT_TRUE(k.runner->RunUntilSettled());
    EXPECT_EQ(b.GetNewTile(0, 0), a);
    EXPECT_EQ(b.currentLimit, 20);
    // Off the board or onto ice: no swap at all, and the pick waits for another way.
    k.Press(NavKey::Confirm);
    k.Press(NavKey::Up);
    EXPECT_TRUE(b.keyPicked);
    k.Press(NavKey::Confirm);
    k.CursorTo(2, 1);
    k.Press(NavKey::Confirm);
    const int errors = k.sounds.Count("Error");
    k.Press(NavKey::Right);
    EXPECT_TRUE(b.keyPicked);
    EXPECT_EQ(k.sounds.Count("Error"), errors + 1);
    // An iced jewel cannot be picked either.
    k.Press(NavKey::Confirm);
    k.CursorTo(3, 1);
    k.Press(NavKey::Confirm);
    EXPECT_FALSE(b.keyPicked);
    EXPECT_EQ(k.trace.Count("swap"), 1);
    EXPECT_EQ(b.currentLimit, 20);
}

}  // namespace
