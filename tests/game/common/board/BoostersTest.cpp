#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/JsonEnum.h"
#include "game/common/BoardFixture.h"
#include "game/common/TurnTestSupport.h"
#include "engine/GameObject.h"
#include "game/common/board/BoosterHookAnimation.h"
#include "game/common/board/GameBoard.h"
#include "presentation/ObjectShaker.h"
#include "services/FirebaseManager.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;

const char* kName[] = {"Hook", "CrossBomb", "Switch", "RainbowBomb"};

// Every kind of piece in a row: plain jewel, line, crash, colour bomb, wooden box, unbreakable,
// anchor, fish bomb (made on the board); row 0 bare, row 1 under ice, row 2 under chains.
TEST(Boosters, EachBoosterTakesOrRefusesEachKindOfPieceUnderIceAndChains) {
    LevelText text("RhxoWUAR / RhxoWUAR / RhxoWUAR / GYBGYBGY");
    for (int x = 0; x < 8; ++x) {
        text.Cell(x, 1)["fwdElementType"] = "Ice1";
        text.Cell(x, 2)["fwdElementType"] = "Chain1";
    }
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    for (int y = 0; y < 3; ++y) ASSERT_NE(b.CreateFishBomb(7, y, TileColor::Blue), nullptr);

    struct Row {
        BoosterType type;
        const char* bare;  // one letter per column: Y taken, N refused
        const char* underForward;
    };
    const Row rows[] = {
        {BoosterType::Lollipop, "YYYYYNNY", "YYYYYNNY"},  // anything destructable, whatever lies on it
        {BoosterType::Bomb, "YYYYNNYY", "NNNNNNNN"},      // no block, nothing on the cell
        {BoosterType::ColorBomb, "YYYYNNNY", "NNNNNNNN"},  // and destructable too
        {BoosterType::Switch, "NNNNNNNN", "NNNNNNNN"},    // it has no button
    };
    for (const Row& r : rows) {
        for (int y = 0; y < 3; ++y) {
            std::string seen;
            for (int x = 0; x < 8; ++x) seen += b.IsValidBoosterTarget(r.type, x + y * 8) ? 'Y' : 'N';
            EXPECT_EQ(seen, y == 0 ? r.bare : r.underForward) << kName[static_cast<int>(r.type)] << " row " << y;
        }
    }
}

// Syrup under every cell marks what a blast reached: a hit piece takes the syrup under it along.
// A board without a move is dealt again as it starts, so `playable` leaves one swap to make.
LevelText SyrupBoard(char centre, bool playable = false) {
    std::string rows = playable ? "RGBYR / GBYRG / BYRGB / YRGBY / RGRRY" : "RGBYR / GBYRG / BYRGB / YRGBY / RGBYR";
    rows[2 * 8 + 2] = centre;
    LevelText text(rows, {"Red", "Green", "Blue", "Yellow"});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) text.Cell(x, y)["elementType"] = "Syrup1";
    return text;
}

std::set<std::string> SyrupGone(const GameBoard& b) {
    std::set<std::string> cells;
    for (int i = 0; i < b.CellCount(); ++i)
        if (b.level.tiles[static_cast<size_t>(i)]->elementType == ElementType::None)
            cells.insert(std::to_string(i % b.Width()) + "," + std::to_string(i / b.Width()));
    return cells;
}

std::set<std::string> Cells(std::initializer_list<std::pair<int, int>> xy) {
    std::set<std::string> out;
    for (auto [x, y] : xy) out.insert(std::to_string(x) + "," + std::to_string(y));
    return out;
}

std::set<std::string> RowsAndColumns(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    std::set<std::string> out;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if ((y >= firstRow && y <= lastRow) || (x >= firstColumn && x <= lastColumn))
                out.insert(std::to_string(x) + "," + std::to_string(y));
    return out;
}

TEST(Boosters, EachBlastReachesExactlyItsCellsAndNoMoveIsSpent) {
    struct Case {
        const char* name;
        char centre;
        BoosterType type;
        std::set<std::string> hit;
    };
    const Case cases[] = {
        {"hook on a jewel", 'R', BoosterType::Lollipop, Cells({{2, 2}})},
        {"cross on a jewel", 'R', BoosterType::Bomb, RowsAndColumns(2, 2, 2, 2)},
        {"cross on a line jewel", 'h', BoosterType::Bomb, RowsAndColumns(2, 2, 2, 2)},
        {"cross on a crash jewel", 'x', BoosterType::Bomb, RowsAndColumns(1, 3, 1, 3)},
        {"cross on an anchor", 'A', BoosterType::Bomb, {}},
        {"rainbow on a red jewel", 'R', BoosterType::ColorBomb,
         Cells({{0, 0}, {4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}, {4, 4}})},
        {"rainbow on a colour bomb", 'o', BoosterType::ColorBomb, RowsAndColumns(0, 4, 0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runner = BoardFixture::Load(SyrupBoard(c.centre));
        GameBoard& b = runner->board();
        TurnTest::RecordingTrace trace(b.Width());
        b.trace = &trace;
        const int moves = b.currentLimit;
        ASSERT_TRUE(b.IsValidBoosterTarget(c.type, 2 + 2 * 5));
        ASSERT_TRUE(Veldane::Core::FirebaseManager::Instance().isPureRecordClear);
        b.BoosterAction(c.type, b.GetNewTile(2, 2));
        EXPECT_FALSE(Veldane::Core::FirebaseManager::Instance().isPureRecordClear);  // a helped try
        // Looked at once the blasts are over and before anything falls or matches again.
        for (int i = 0; i < 1200; ++i) {
            const bool blasting = b.explodedSpecialJewelCount > 0 || b.runningColorbombCount > 0 ||
                                  b.crashLineExplosionCount > 0;
            if (!blasting && (b.waitGravity || b.gravityRoutine)) break;
            runner->Step();
        }
        EXPECT_EQ(SyrupGone(b), c.hit);
        ASSERT_TRUE(runner->RunUntilSettled());
        for (int i = 0; i < 60 && b.tilesShaker->shaking(); ++i) runner->Step();  // pieces ride the shake
        EXPECT_EQ(b.currentLimit, moves);
        EXPECT_EQ(trace.Count("move"), 0);
        EXPECT_EQ(trace.Count("endOfTurn"), 0);  // a booster is no move: the board's own changes wait
        EXPECT_EQ(trace.Count("turnEnd"), 1);
        EXPECT_FALSE(b.inputLocked);
        EXPECT_EQ(TurnTest::CheckBoardConsistency(b), "");
        b.trace = nullptr;
    }
}

TEST(Boosters, TheHookStrikesWhenItsSwingArrivesAndTheBoardShakes) {
    auto runner = BoardFixture::Load(SyrupBoard('R', true));
    GameBoard& b = runner->board();
    ASSERT_TRUE(runner->RunUntilSettled());
    ASSERT_NE(b.boosterUseHookAnim, nullptr);
    b.PlayBoosterHook(BoosterType::Lollipop, b.GetNewTile(2, 2));
    EXPECT_TRUE(b.inputLocked);
    auto& shaken = b.tilesShaker->gameObject().transform();
    bool swung = false, shook = false;
    int struckAt = -1;
    for (int frame = 0; frame < 60 && struckAt < 0; ++frame) {
        runner->Step();
        swung = swung || std::abs(b.boosterUseHookAnim->swingAngle()) > 10.0f;
        if (b.level.tiles[12]->elementType == ElementType::None) struckAt = frame;
        shook = shook || shaken.localPosition.x != 0.0f;
    }
    EXPECT_TRUE(swung);
    // 0.55 s of swing at 60 frames a second, give or take the frame the effect lands on.
    EXPECT_GE(struckAt, 30);
    EXPECT_LE(struckAt, 35);
    runner->Step();
    EXPECT_TRUE(shook || shaken.localPosition.x != 0.0f);
    ASSERT_TRUE(runner->RunUntilSettled());
    EXPECT_FALSE(b.boosterUseHookAnim->gameObject().activeSelf());
    EXPECT_EQ(shaken.localPosition.x, 0.0f);
}

}  // namespace
